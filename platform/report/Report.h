#pragma once
// A report: a template, the datasets it prints by name, variables and the code-filled objects,
// and the layout pass that turns them into pages of render objects for the back-ends.
#include "platform/report/ReportTemplate.h"
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>

namespace db {
class DataSet;
}

namespace rpt {

struct RenderObject
{
    ObjectType type = ObjectType::Text;
    QString name;
    QRectF rect; // mm on the page
    QString text;
    // The template's text the object was printed from ("[Detail.fdblMoney:#,0.00]"): checks of a
    // printed page find a column's cells by it.
    QString source;
    QString fontFamily;
    double fontSize = 10;
    bool bold = false;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool frame = false;
    double lineWidth = 0.2;
    QImage picture;
    QVector<int> barModules; // barcode: bar and space widths
};

struct RenderPage
{
    QSizeF size; // mm
    QVector<RenderObject> objects;
};

struct PreparedReport
{
    QVector<RenderPage> pages;
    // One line per page and per object, coordinates in mm with one decimal; tests compare it.
    QString dump() const;
    // Pages (1-based) whose texts contain the text, case-insensitive.
    QList<int> find(const QString &text) const;
    // Names in the template's [expressions] that no variable, function or field of a dataset
    // answered (they printed empty): a template that names a field its bill lacks.
    QStringList unknownNames;
};

class Report : public QObject
{
    Q_OBJECT
public:
    explicit Report(QObject *parent = nullptr);
    ~Report() override;

    ReportTemplate &templ() { return m_templ; }
    const ReportTemplate &templ() const { return m_templ; }
    void clear();
    void setTemplate(const ReportTemplate &t);
    // Load a template and raise the load-settings event. A missing or broken file leaves the
    // report empty and returns false with the reason.
    bool loadFromFile(const QString &path, QString *error = nullptr);
    bool loadFromXml(const QByteArray &xml, QString *error = nullptr);
    QString fileName() const { return m_fileName; }

    // Data sources by name; a band names its dataset. Not owned.
    void addDataSet(const QString &name, db::DataSet *ds);
    void removeDataSets() { m_datasets.clear(); }
    db::DataSet *dataSet(const QString &name) const;
    QStringList dataSetNames() const;
    void setVariable(const QString &name, const QVariant &value);
    QVariant variable(const QString &name) const;
    // A function templates may call on one value, "[Capital(Sum(Detail.fdblMoney))]"; the
    // program registers what only it knows (the amount in Chinese capitals). "Neg" is built in.
    // "Sum(Detail.fdblQuantity, fstrUnit)" adds the rows only where they share the unit field's
    // value and prints empty over mixed units. "[fdbl5|fddbl5]" prints the first alternative that
    // holds a value.
    using Function = std::function<QVariant(const QVariant &)>;
    void setFunction(const QString &name, Function f);
    Function function(const QString &name) const;

    // Named objects filled by code; false when the template has no such object.
    bool setObjectText(const QString &name, const QString &text);
    bool setObjectPicture(const QString &name, const QImage &picture);

    // Pictures named by file are looked up under this folder (the program folder).
    void setBaseFolder(const QString &folder) { m_baseFolder = folder; }

    PreparedReport prepare() const;

    // Raised after a template is loaded (fill named objects, open the datasets).
    std::function<void(Report &)> onLoadSettings;
    // Raised when the report goes to a printer (the bill is then marked printed).
    std::function<void(Report &)> onPrint;
    void notifyPrinted();

private:
    ReportTemplate m_templ;
    QString m_fileName;
    QString m_baseFolder;
    QHash<QString, QPointer<db::DataSet>> m_datasets; // lower-case names
    QStringList m_datasetOrder;
    QHash<QString, QVariant> m_vars; // lower-case names
    QHash<QString, Function> m_functions; // lower-case names
};

// Formats a value for print: numbers with up to four decimals (or the format's decimals:
// "0.00", "#,0.00"), dates as yyyy-MM-dd (or the format).
QString formatValue(const QVariant &v, const QString &format = {});

} // namespace rpt
