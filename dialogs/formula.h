#pragma once
// A small typesetter for the answer formulas of the control questions: rows of italic variables
// and upright digits, sub- and superscripts, built-up fractions, roots and fences, drawn in a
// serif face, black on a transparent ground.
#include <QPixmap>
#include <QSize>
#include <QString>
#include <memory>
#include <vector>

class QPainter;

namespace formula {

// Ink box of a laid-out piece, relative to its baseline and its left edge.
struct Extent {
    qreal width = 0;
    qreal ascent = 0;
    qreal descent = 0;
};

class Node;
using NodePtr = std::shared_ptr<const Node>;

class Node {
public:
    virtual ~Node() = default;
    // `size` is the pixel size of the font in which the piece is set.
    virtual Extent Measure(qreal size) const = 0;
    virtual void Draw(QPainter &painter, qreal x, qreal baseline, qreal size) const = 0;
};

// Letters in italic (variables), text upright (digits, names of constants).
NodePtr Var(const QString &letters);
NodePtr Num(const QString &text);
// A relation or binary operator with the space around it ("=", "+", "−", "–").
NodePtr Op(const QString &sign);
NodePtr Row(std::vector<NodePtr> items);
NodePtr Sub(NodePtr base, NodePtr script);
NodePtr Sup(NodePtr base, NodePtr script);
// A built-up fraction; a small one sets both parts at script size, as inside a bracket.
NodePtr Frac(NodePtr numerator, NodePtr denominator, bool small = false);
NodePtr Sqrt(NodePtr radicand);
// Round brackets tall enough for what they enclose.
NodePtr Paren(NodePtr inner);
// A thin gap between factors that are set next to each other.
NodePtr Thin();

// Family of the formula face.
QString Face();

// The largest font pixel size, not above `maxSize`, at which the formula fits `picture`
// with a pixel to spare on every side.
int FitSize(const Node &formula, QSize picture, int maxSize);

// The formula drawn at `size` into a transparent picture of exactly `picture` pixels: from the
// left edge, centred in height. With a `pixelRatio` above 1 the picture holds that many device
// pixels per pixel, and the formula is set at that resolution rather than enlarged.
QPixmap Render(const Node &formula, QSize picture, int size, qreal pixelRatio = 1);

} // namespace formula
