#pragma once
// The report template: pages of bands holding objects, kept in our own XML format in ".rmf"
// files. Geometry is in millimetres; object positions are relative to their band.
#include <QColor>
#include <QImage>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QVector>

namespace rpt {

enum class ObjectType { Text, Line, Rect, Picture, Barcode };
enum class BandType {
    ReportTitle,
    PageHeader,
    MasterHeader,
    MasterData,
    DetailHeader,
    DetailData,
    DetailDetailData,
    DetailFooter,
    MasterFooter,
    ReportSummary,
    PageFooter,
    Count_
};

QString bandTypeName(BandType t);
bool bandTypeFromName(const QString &name, BandType *out);
QString objectTypeName(ObjectType t);

struct ReportObject
{
    ObjectType type = ObjectType::Text;
    QString name;
    QRectF rect;          // mm, relative to the band's top-left corner
    QString text;         // text and barcode: literal text with [expressions]
    QString fontFamily = QStringLiteral("SimSun");
    double fontSize = 10; // points
    bool bold = false;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool frame = false;   // text: a thin border around the cell
    double lineWidth = 0.2; // mm, lines, rectangles and frames
    QString pictureFile;  // picture: a file relative to the program folder ("ICON\ICON.bmp")
    QImage picture;       // picture: set by code or loaded from pictureFile
    // Text of a data band: printed only where it differs from what it printed for the band's
    // previous row (a group heading such as a part name shown once per part). XML repeat="0".
    bool hideRepeats = false;
};

struct Band
{
    BandType type = BandType::MasterData;
    double height = 10;  // mm
    QString dataset;     // data bands: the dataset's name
    // Detail bands: "masterField=detailField"; a detail row belongs to the current master row
    // when the two values are equal. Empty: every row.
    QString link;
    QVector<ReportObject> objects;
};

struct ReportPage
{
    QString name;
    QPageSize::PageSizeId paper = QPageSize::A4;
    QSizeF customSize;   // mm, when paper is Custom
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10}; // mm
    QVector<Band> bands;
    // The page's bands follow the previous page's on the same sheet (same paper and
    // orientation) instead of starting a new one; the sheet keeps the page header and footer of
    // the page that started it. XML continue="1".
    bool continued = false;

    // Page size in mm, orientation applied.
    QSizeF sizeMm() const;
    Band *band(BandType t);
    const Band *band(BandType t) const;
};

class ReportTemplate
{
public:
    QVector<ReportPage> pages;

    // A report with one empty page on the given paper.
    static ReportTemplate blank(const QString &pageName, QPageSize::PageSizeId paper = QPageSize::A4);

    bool fromXml(const QByteArray &xml, QString *error = nullptr);
    QByteArray toXml() const;
    // A missing or unreadable file gives false with the reason.
    bool load(const QString &path, QString *error = nullptr);
    bool save(const QString &path, QString *error = nullptr) const;

    // The first object of that name in any page and band; nullptr when the template lacks it.
    ReportObject *findObject(const QString &name);
    QStringList objectNames() const;
};

} // namespace rpt
