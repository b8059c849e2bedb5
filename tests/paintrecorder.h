#pragma once
// A paint device that keeps what is painted on it: each text with the place of its baseline, each
// straight line and polyline, the centres of ellipses and the edges of filled shapes, in the
// device's coordinates. The figure's tests read the ticks, the labels
// and the curves from it as a reader of the page would.
#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <QTransform>
#include <vector>

struct PaintedText {
    QPointF at; // the start of its baseline
    QString text;
};

// What a page was painted with.
struct Painting {
    std::vector<PaintedText> texts;
    std::vector<QLineF> lines;
    std::vector<QPointF> ellipses; // their centres
    std::vector<QLineF> outlines;  // the edges of filled shapes
};

class RecordingEngine final : public QPaintEngine {
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform)
            transform = state.transform();
    }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    Type type() const override { return QPaintEngine::User; }
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        painting.texts.push_back({transform.map(p), item.text()});
    }
    void drawLines(const QLineF *lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            painting.lines.push_back(transform.map(lines[i]));
    }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        std::vector<QLineF> &into = mode == PolylineMode ? painting.lines : painting.outlines;
        for (int i = 1; i < count; ++i)
            into.push_back(transform.map(QLineF(points[i - 1], points[i])));
    }
    void drawEllipse(const QRectF &rect) override { painting.ellipses.push_back(transform.map(rect.center())); }
    void drawPath(const QPainterPath &path) override
    {
        for (const QPolygonF &polygon : path.toSubpathPolygons(transform))
            for (int i = 1; i < polygon.size(); ++i)
                painting.outlines.push_back(QLineF(polygon[i - 1], polygon[i]));
    }

    QTransform transform;
    Painting painting;
};

// `width` x `height` units at `dpi`.
class RecordingDevice final : public QPaintDevice {
public:
    RecordingDevice(int width, int height, int dpi) : width(width), height(height), dpi(dpi) {}
    QPaintEngine *paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return width;
        case PdmHeight:
            return height;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return dpi;
        case PdmWidthMM:
            return width * 254 / dpi / 10;
        case PdmHeightMM:
            return height * 254 / dpi / 10;
        case PdmNumColors:
            return 1 << 24;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }
    mutable RecordingEngine engine;

private:
    int width, height, dpi;
};
