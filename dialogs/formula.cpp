/*
 * Typesets a formula as a tree of immutable nodes. A node's Measure gives its box at a font size,
 * and its Draw paints it from a left edge and a baseline; containers ask their children for both
 * and place them side by side, raised, stacked or enclosed. Nothing is cached, so Draw measures
 * again and must arrive at the same offsets as Measure, or pieces would overlap or leave the box.
 * FitSize lowers the font size until the root's box fits, and Render centres that box in height
 * and draws it.
 */
#include "dialogs/formula.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace formula {
namespace {

// Proportions of a classic math setting, in ems of the font in which a piece is set.
constexpr qreal ScriptRatio = 0.7;
// The raise and drop are minimums; Script::Shift goes further for a tall or deep base.
constexpr qreal SupRaise = 0.38;
constexpr qreal SubDrop = 0.2;
constexpr qreal RuleRatio = 0.055;
constexpr qreal GapRatio = 0.12;

// Whole pixels and never below 7, so that scripts stay legible: 22 gives 15.4 and so 15, while 8
// gives 6 and is lifted to 7.
qreal ScriptSize(qreal size) { return std::max<qreal>(7, std::round(size * ScriptRatio)); }
// A whole number of pixels keeps bars crisp; the rule stays 1 pixel thick up to size 27 and
// becomes 2 at 28.
qreal Rule(qreal size) { return std::max<qreal>(1, std::round(size * RuleRatio)); }
qreal Gap(qreal size) { return std::max<qreal>(1.5, size * GapRatio); }

// Sized in pixels, not points, so that measurements don't depend on the screen's resolution
// setting. Qt takes a whole pixel size above zero, hence the rounding and the lower bound.
QFont FontOf(qreal size, bool italic)
{
    QFont font(Face());
    font.setPixelSize(std::max(1, qRound(size)));
    font.setItalic(italic);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// Height of the fraction bar and of the middle of "+" and "−" above the baseline.
qreal Axis(qreal size)
{
    // Font rectangles are relative to the baseline with y growing downwards, so ink above the
    // baseline has a negative y and the sign is turned.
    const QRectF minus = QFontMetricsF(FontOf(size, false)).tightBoundingRect(QStringLiteral("\u2212"));
    return -minus.center().y();
}

// A run of letters in one style. The box is wider than the font's advance by whatever an italic
// letter overhangs on either side.
class Text : public Node {
public:
    Text(QString text, bool italic) : text(std::move(text)), italic(italic) {}
    // How far an italic letter leans out past its advance.
    qreal Lean(qreal size) const
    {
        if (!italic || text.isEmpty())
            return 0;
        // A negative bearing means ink beyond the advance. Only the last letter matters here, and
        // only the first in Lead, since the others overhang inside the run.
        return std::max<qreal>(0, -QFontMetricsF(FontOf(size, italic)).rightBearing(text.back()));
    }
    // How far the foot of an italic letter reaches back past its origin.
    qreal Lead(qreal size) const
    {
        if (!italic || text.isEmpty())
            return 0;
        return std::max<qreal>(0, -QFontMetricsF(FontOf(size, italic)).leftBearing(text.front()));
    }
    Extent Measure(qreal size) const override
    {
        const QFontMetricsF metrics(FontOf(size, italic));
        const QRectF ink = metrics.tightBoundingRect(text);
        Extent extent;
        // Keep the next piece clear of a leaning italic letter.
        extent.width = Lead(size) + metrics.horizontalAdvance(text) + Lean(size);
        // At least the x-height, so a low or flat sign such as a minus still counts as a letter's
        // height.
        extent.ascent = std::max(-ink.top(), metrics.xHeight());
        // Ink that ends above the baseline, as in a minus, has a negative bottom and would
        // otherwise give a negative descent.
        extent.descent = std::max<qreal>(0, ink.bottom());
        return extent;
    }
    void Draw(QPainter &painter, qreal x, qreal baseline, qreal size) const override
    {
        painter.setFont(FontOf(size, italic));
        // Moved right by the lead that Measure has counted in, so the foot of the first letter
        // starts at x and not before it.
        painter.drawText(QPointF(x + Lead(size), baseline), text);
    }

private:
    QString text;
    bool italic;
};

class Operator : public Node {
public:
    explicit Operator(QString sign) : sign(std::move(sign)) {}
    Extent Measure(qreal size) const override
    {
        Extent extent = Text(sign, false).Measure(size);
        // Space on both sides: at size 20 an equals sign gets 4.8 pixels each side and any other
        // sign 3.6. Draw skips the left share before it sets the sign.
        extent.width += 2 * Space(size);
        return extent;
    }
    void Draw(QPainter &painter, qreal x, qreal baseline, qreal size) const override
    {
        Text(sign, false).Draw(painter, x + Space(size), baseline, size);
    }

private:
    qreal Space(qreal size) const { return size * (sign == QStringLiteral("=") ? 0.24 : 0.18); }
    QString sign;
};

// Sets its items on one common baseline. Widths add up, while ascent and descent are the largest
// found, possibly from different items; an empty row measures zero.
class Sequence : public Node {
public:
    explicit Sequence(std::vector<NodePtr> items) : items(std::move(items)) {}
    Extent Measure(qreal size) const override
    {
        Extent total;
        for (const NodePtr &item : items) {
            const Extent extent = item->Measure(size);
            total.width += extent.width;
            total.ascent = std::max(total.ascent, extent.ascent);
            total.descent = std::max(total.descent, extent.descent);
        }
        return total;
    }
    void Draw(QPainter &painter, qreal x, qreal baseline, qreal size) const override
    {
        for (const NodePtr &item : items) {
            item->Draw(painter, x, baseline, size);
            // Steps by the same widths that Measure adds up, so the row ends where its box does.
            x += item->Measure(size).width;
        }
    }

private:
    std::vector<NodePtr> items;
};

class Space : public Node {
public:
    explicit Space(qreal ems) : ems(ems) {}
    Extent Measure(qreal size) const override { return {size * ems, 0, 0}; }
    void Draw(QPainter &, qreal, qreal, qreal) const override {}

private:
    qreal ems;
};

// A base with a raised or lowered script. Measure and Draw both take the script's position from
// Offset and Shift, which keeps the box and the drawing in step.
class Script : public Node {
public:
    Script(NodePtr base, NodePtr script, bool above) : base(std::move(base)), script(std::move(script)), above(above) {}
    Extent Measure(qreal size) const override
    {
        const Extent b = base->Measure(size);
        const Extent s = script->Measure(ScriptSize(size));
        const qreal shift = Shift(b, s, size);
        Extent extent;
        extent.width = Offset(b, size) + s.width + size * 0.04;
        // The shift moves the script's box away from the baseline: a superscript adds it to its
        // ascent and takes it from its descent, a subscript the reverse. The base's own box stays
        // the minimum.
        extent.ascent = std::max(b.ascent, above ? shift + s.ascent : s.ascent - shift);
        extent.descent = std::max(b.descent, above ? s.descent - shift : shift + s.descent);
        return extent;
    }
    void Draw(QPainter &painter, qreal x, qreal baseline, qreal size) const override
    {
        const Extent b = base->Measure(size);
        const Extent s = script->Measure(ScriptSize(size));
        base->Draw(painter, x, baseline, size);
        const qreal shift = Shift(b, s, size);
        // The script's baseline is rounded to a whole pixel so that small text is not blurred
        // between two rows.
        script->Draw(painter, x + Offset(b, size), std::round(above ? baseline - shift : baseline + shift), ScriptSize(size));
    }

private:
    // A subscript tucks in under a leaning letter; a superscript clears it.
    qreal Offset(const Extent &b, qreal size) const
    {
        // The tuck applies only when the base itself is a Text; a row or bracket as base gives
        // null here and the script follows its full width.
        const auto *letter = dynamic_cast<const Text *>(base.get());
        return above || !letter ? b.width : b.width - letter->Lean(size);
    }
    qreal Shift(const Extent &b, const Extent &s, qreal size) const
    {
        // A tall base lifts its exponent towards its top. At size 20 a base 14 high with a script
        // 9 high gives max(7.6, 14 − 4.95), so 9.05 pixels; a bracket 24 high gives 19.05.
        if (above)
            return std::max(size * SupRaise, b.ascent - s.ascent * 0.55);
        return std::max(size * SubDrop, b.descent * 0.6);
    }
    NodePtr base, script;
    bool above;
};

// Numerator and denominator centred above and below a bar that lies on the axis, level with the
// middle of a neighbouring plus or minus.
class Fraction : public Node {
public:
    Fraction(NodePtr numerator, NodePtr denominator, bool small)
        : numerator(std::move(numerator)), denominator(std::move(denominator)), small(small) {}
    Extent Measure(qreal size) const override
    {
        const qreal part = PartSize(size);
        const Extent n = numerator->Measure(part);
        const Extent d = denominator->Measure(part);
        const qreal half = Rule(size) / 2, gap = Gap(part), axis = Axis(size);
        Extent extent;
        extent.width = std::max(n.width, d.width) + 2 * Pad(size);
        extent.ascent = axis + half + gap + n.descent + n.ascent;
        // The bar sits above the baseline, so the axis height is taken off the denominator's
        // reach. At size 20 with an axis of 5 and parts 13 high without descent, the ascent is 5 +
        // 0.5 + 2.4 + 13 = 20.9 and the descent 13 + 2.4 + 0.5 − 5 = 10.9.
        extent.descent = std::max<qreal>(0, d.ascent + gap + half - axis + d.descent);
        return extent;
    }
    void Draw(QPainter &painter, qreal x, qreal baseline, qreal size) const override
    {
        const qreal part = PartSize(size);
        const Extent n = numerator->Measure(part);
        const Extent d = denominator->Measure(part);
        const qreal rule = Rule(size), gap = Gap(part);
        const qreal width = std::max(n.width, d.width) + 2 * Pad(size);
        // Rounded so that the bar fills whole pixel rows; both parts are then placed from this
        // rounded edge, which keeps the gaps even.
        const qreal barTop = std::round(baseline - Axis(size) - rule / 2);
        painter.fillRect(QRectF(std::round(x + Pad(size) / 2), barTop, std::round(width - Pad(size)), rule),
                         painter.pen().color());
        numerator->Draw(painter, x + (width - n.width) / 2, std::round(barTop - gap - n.descent), part);
        denominator->Draw(painter, x + (width - d.width) / 2, std::round(barTop + rule + gap + d.ascent), part);
    }

private:
    // Only the parts shrink in a small fraction; the bar's thickness and height still come from
    // the surrounding size, so it lines up with the row.
    qreal PartSize(qreal size) const { return small ? ScriptSize(size) : size; }
    static qreal Pad(qreal size) { return size * 0.1; }
    NodePtr numerator, denominator;
    bool small;
};

// The root sign is drawn as lines and not as a glyph, so it can stretch to any radicand.
class Root : public Node {
public:
    explicit Root(NodePtr radicand) : radicand(std::move(radicand)) {}
    Extent Measure(qreal size) const override
    {
        const Extent r = radicand->Measure(size);
        Extent extent;
        extent.width = SignWidth(r, size) + r.width + size * 0.12;
        extent.ascent = r.ascent + Gap(size) + Rule(size);
        // One pixel more for the stroke's thickness at the foot of the sign.
        extent.descent = r.descent + 1;
        return extent;
    }
    void Draw(QPainter &painter, qreal x, qreal baseline, qreal size) const override
    {
        const Extent r = radicand->Measure(size);
        const qreal rule = Rule(size);
        // The pen is centred on its path, so half a rule is added to bring the middle of the
        // overline inside the space that Measure reserved.
        const qreal top = std::round(baseline - r.ascent - Gap(size) - rule) + rule / 2;
        const qreal bottom = baseline + r.descent;
        const qreal height = bottom - top;
        const qreal sign = SignWidth(r, size);
        const QPointF hook(x + rule / 2, bottom - height * 0.42);
        const QPointF knee(x + sign * 0.28, bottom - height * 0.5);
        const QPointF foot(x + sign * 0.55, bottom);
        const QPointF peak(x + sign, top);
        const QPointF end(x + sign + r.width + size * 0.1, top);
        QPen pen(painter.pen().color(), rule, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        painter.setPen(pen);
        painter.drawLine(hook, knee);
        // The downstroke is nearly twice as heavy, as in a printed root. The changed pen is not
        // restored: the other nodes use only its colour, which stays the same.
        pen.setWidthF(rule * 1.9);
        painter.setPen(pen);
        painter.drawLine(knee, foot);
        pen.setWidthF(rule);
        painter.setPen(pen);
        // The upstroke and overline are one path so that they join in a mitred corner at the peak.
        QPainterPath stroke(foot);
        stroke.lineTo(peak);
        stroke.lineTo(end);
        painter.drawPath(stroke);
        radicand->Draw(painter, x + sign + size * 0.04, baseline, size);
    }

private:
    static qreal SignWidth(const Extent &r, qreal size)
    {
        // A taller radicand gets a wider sign, up to a limit: at size 20 the width is a quarter of
        // the height plus 7, and stops at 15 from a height of 32.
        return std::min(size * 0.75, (r.ascent + r.descent) * 0.25 + size * 0.35);
    }
    NodePtr radicand;
};

// Round brackets around a node. Measure and Draw both get the brackets' size and shift from Fit,
// with the same arguments and so the same result.
class Fence : public Node {
public:
    explicit Fence(NodePtr inner) : inner(std::move(inner)) {}
    Extent Measure(qreal size) const override
    {
        const Extent i = inner->Measure(size);
        const Glyphs g = Fit(i, size);
        Extent extent;
        extent.width = g.open.width() + g.close.width() + i.width;
        // A positive shift lowers the brackets, so it comes off their ascent and goes onto their
        // descent.
        extent.ascent = std::max(i.ascent, -g.ink.top() - g.shift);
        extent.descent = std::max(i.descent, g.ink.bottom() + g.shift);
        return extent;
    }
    void Draw(QPainter &painter, qreal x, qreal baseline, qreal size) const override
    {
        const Extent i = inner->Measure(size);
        const Glyphs g = Fit(i, size);
        const qreal glyphBaseline = std::round(baseline + g.shift);
        Text(QStringLiteral("("), false).Draw(painter, x, glyphBaseline, g.size);
        inner->Draw(painter, x + g.open.width(), baseline, size);
        Text(QStringLiteral(")"), false).Draw(painter, x + g.open.width() + i.width, glyphBaseline, g.size);
    }

private:
    struct Glyphs {
        qreal size;
        QRectF ink;  // ink of "(" at its own baseline
        QRectF open, close;
        qreal shift; // how far the brackets' baseline sits below the row's
    };
    // Brackets of the row's size when the contents fit them, else larger ones centred on the contents.
    static Glyphs Fit(const Extent &i, qreal size)
    {
        Glyphs g{size, {}, {}, {}, 0};
        QFontMetricsF metrics(FontOf(size, false));
        g.ink = metrics.tightBoundingRect(QStringLiteral("("));
        // A raised exponent inside may stick out a little, as it does in print.
        const qreal needed = i.ascent + i.descent + 2;
        // Brackets grow only when the contents exceed their ink by more than a fifth. With size
        // 20, ink 20 high and 30 needed, 24 is too little and the new size is 20 · 30 / 20 = 30.
        if (g.ink.height() * 1.2 < needed) {
            g.size = std::ceil(size * needed / g.ink.height());
            metrics = QFontMetricsF(FontOf(g.size, false));
            g.ink = metrics.tightBoundingRect(QStringLiteral("("));
            // Brings the middle of the brackets' ink to the middle of the contents. Contents with
            // ascent 24 and descent 10 have their middle at −7; if the ink's middle is at −8, the
            // brackets go down by 1.
            g.shift = (i.descent - i.ascent) / 2 - g.ink.center().y();
        }
        // Only the widths of these two rectangles are used. They are taken after any enlargement,
        // so they belong to the final size.
        g.open = QRectF(0, 0, metrics.horizontalAdvance(QStringLiteral("(")), 0);
        g.close = QRectF(0, 0, metrics.horizontalAdvance(QStringLiteral(")")), 0);
        return g;
    }
    NodePtr inner;
};

} // namespace

NodePtr Var(const QString &letters) { return std::make_shared<Text>(letters, true); }
NodePtr Num(const QString &text) { return std::make_shared<Text>(text, false); }
NodePtr Op(const QString &sign) { return std::make_shared<Operator>(sign); }
// Containers use their children without checking them, so no pointer handed to a constructor
// function may be null.
NodePtr Row(std::vector<NodePtr> items) { return std::make_shared<Sequence>(std::move(items)); }
NodePtr Sub(NodePtr base, NodePtr script) { return std::make_shared<Script>(std::move(base), std::move(script), false); }
NodePtr Sup(NodePtr base, NodePtr script) { return std::make_shared<Script>(std::move(base), std::move(script), true); }
NodePtr Frac(NodePtr numerator, NodePtr denominator, bool small)
{
    return std::make_shared<Fraction>(std::move(numerator), std::move(denominator), small);
}
NodePtr Sqrt(NodePtr radicand) { return std::make_shared<Root>(std::move(radicand)); }
NodePtr Paren(NodePtr inner) { return std::make_shared<Fence>(std::move(inner)); }
NodePtr Thin() { return std::make_shared<Space>(0.12); }

QString Face()
{
    // Looked up once, on the first call, and kept; a family installed later is not noticed. The
    // font database needs the application object to exist by then. The first candidate present
    // wins, and the generic name is left for a system with neither.
    static const QString face = [] {
        const QStringList families = QFontDatabase::families();
        for (const QString &candidate : {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")})
            if (families.contains(candidate))
                return candidate;
        return QStringLiteral("serif");
    }();
    return face;
}

int FitSize(const Node &formula, QSize picture, int maxSize)
{
    int size = maxSize;
    // Size 6 is the floor and is returned untried, even if the formula does not fit at it; a
    // maxSize of 6 or less comes back unchanged.
    for (; size > 6; --size) {
        const Extent extent = formula.Measure(size);
        if (extent.width + 2 <= picture.width() && extent.ascent + extent.descent + 2 <= picture.height())
            break;
    }
    return size;
}

QPixmap Render(const Node &formula, QSize picture, int size, qreal pixelRatio)
{
    // Rounded up so that no part of the picture is cut off: 106 pixels at a ratio of 1.25 are
    // 132.5 and become 133.
    QPixmap pixmap(QSize(qCeil(picture.width() * pixelRatio), qCeil(picture.height() * pixelRatio)));
    // Set before the painter is made, so that it works in logical pixels and the measurements
    // below need no scaling.
    pixmap.setDevicePixelRatio(pixelRatio);
    // A new pixmap's contents are undefined until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setPen(Qt::black);
    const Extent extent = formula.Measure(size);
    const qreal spare = picture.height() - extent.ascent - extent.descent;
    // For a picture 32 high with ascent 18 and descent 2, 12 pixels are spare and the baseline
    // falls at 6 + 18 = 24.
    const qreal baseline = std::round(spare / 2 + extent.ascent);
    // Starts one pixel in, the left half of the 2-pixel margin that FitSize keeps in the width.
    formula.Draw(painter, 1, baseline, size);
    return pixmap;
}

} // namespace formula
