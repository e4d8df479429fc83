#pragma once
// A text dump of what a painter draws: a paint device of a given size (96 dpi) that keeps each
// text it is given, where it stands on the device, instead of drawing it. Runs of one line that
// the painter hands over in pieces (a font per script) come back as one text.
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QStringList>
#include <QRectF>
#include <QSize>
#include <QTransform>

namespace testsupport {

struct PrintedText
{
    QRectF box;  // on the device: from the left end of the text, its ascent above the baseline to its descent below
    QString text;
};

class TextRecorder : public QPaintDevice
{
public:
    explicit TextRecorder(const QSize &size) : m_size(size) {}
    ~TextRecorder() override = default;

    QPaintEngine *paintEngine() const override { return &m_engine; }
    const QList<PrintedText> &texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmWidthMM: return int(m_size.width() * 25.4 / 96);
        case PdmHeightMM: return int(m_size.height() * 25.4 / 96);
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &state) override
        {
            if (state.state() & QPaintEngine::DirtyTransform)
                m_transform = state.transform();
        }
        // Everything but text is dropped (the base class would turn each shape into another and back).
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
        void drawLines(const QLineF *, int) override {}
        void drawLines(const QLine *, int) override {}
        void drawRects(const QRectF *, int) override {}
        void drawRects(const QRect *, int) override {}
        void drawPoints(const QPointF *, int) override {}
        void drawPoints(const QPoint *, int) override {}
        void drawEllipse(const QRectF &) override {}
        void drawEllipse(const QRect &) override {}
        void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
        void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            const QRectF box = m_transform.mapRect(
                QRectF(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent()));
            if (!texts.isEmpty()) {
                PrintedText &last = texts.last();
                if (qAbs(last.box.right() - box.left()) < 0.5 && qAbs(last.box.bottom() - box.bottom()) < 3) {
                    last.text += item.text();
                    last.box = last.box.united(box);
                    return;
                }
            }
            texts.append({box, item.text()});
        }
        Type type() const override { return QPaintEngine::User; }

        QList<PrintedText> texts;

    private:
        QTransform m_transform;
    };

    QSize m_size;
    mutable Engine m_engine;
};

// The page header as `paint` prints it on a page of `size`: the texts drawn before the first one
// that reads `firstTitle` (the grid's first column title), each "L " + text when it starts at the
// left edge, "C " + text when centred on the page, "? " + text else, in drawing order. *titlesBelow:
// whether the column titles stand wholly below the header. Blank texts print nothing and are left out.
template <class Paint>
QStringList PrintedHeading(const QSize &size, Paint paint, const QString &firstTitle, bool *titlesBelow)
{
    TextRecorder recorder(size);
    {
        QPainter p(&recorder);
        paint(p);
    }
    QStringList lines;
    qreal bottom = 0;
    *titlesBelow = false;
    for (const PrintedText &t : recorder.texts()) {
        if (t.text == firstTitle) {
            *titlesBelow = t.box.top() >= bottom;
            break;
        }
        if (t.text.trimmed().isEmpty())
            continue; // prints nothing
        bottom = qMax(bottom, t.box.bottom());
        const char *side = t.box.left() < 1 ? "L " : qAbs(t.box.center().x() - size.width() / 2.0) < 1 ? "C " : "? ";
        lines << QLatin1String(side) + t.text;
    }
    return lines;
}

} // namespace testsupport
