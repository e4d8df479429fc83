#pragma once
#include <QColor>
#include <QStringList>
#include <QVariant>

namespace db {
class Connection;
class DataSet;
class Field;
} // namespace db

namespace widgets {

// What the edit button of a combo box or a grid column does.
enum class WexType {
    ytNull, // the widget's own behaviour (the option is ignored)
    ytSql,  // a query drop-down: the rows of sqlytText's statement, several columns written back
    ytText, // a text-list drop-down of the lines of sqlytText
    ytPop,  // no drop-down: the button only tells the window, which opens its own picker
    ytArr,  // as ytPop
    ytProc  // as ytNull
};

// The option of an edit button. Window designs set it once; nothing changes it afterwards.
struct WexSelectOption
{
    WexType wexType = WexType::ytNull;
    // ytText: the texts offered, one per line; ytSql: the lines of the statement (the window's
    // own named statement, never user input).
    QStringList sqlytText;
    QStringList sourceSql;    // kept with the design, no effect
    QStringList sqlCondition; // kept with the design, no effect
    // ytSql: line i names the field that receives column i of the chosen row; an empty line, or
    // one naming no field of the edited dataset, skips that column.
    QStringList writeFields;
    // The field stores the position of a text in sqlytText instead of the text.
    bool isInteger = false;
    bool isNewRecord = false; // an extra line or row "新记录"; choosing it writes nothing
    bool isFistEmpty = false; // an empty line or row first
    QColor selectColor = QColor(255, 207, 49); // the highlighted line or row
    // ytSql: the first n query columns are shown, sharing the width (0: all, at their own widths).
    int visCount = 0;
    // ytSql: the connection to query; none: the edited dataset's.
    db::Connection *connection = nullptr;
    QString activeDll, activeForm, activeKey; // kept with the design, no effect
    int width = 0; // the drop-down's least width in pixels

    // The mode in effect: a query or text option without lines, and ytProc, behave as ytNull;
    // ytArr as ytPop.
    WexType effectiveType() const;
    // Whether the button opens a drop-down or tells the window (anything but ytNull).
    bool ownsButton() const { return effectiveType() != WexType::ytNull; }
    // The statement: the lines joined, trimmed.
    QString statement() const;
};

// ---- positions (isInteger) ----
// The position of text among the option's lines as text, "-1" when it is not one of them.
QString PositionOfText(const QStringList &lines, const QString &text);
// The line a stored position names; empty when the value is no number, negative or past the end.
QString TextAtPosition(const QStringList &lines, const QVariant &stored);

// ---- the query drop-down ----
// The marker that stands for "新记录" in a query drop-down's first column: the zero GUID text
// when that column holds GUIDs (combo boxes only), else newRecordKey.
QString NewRecordMarker(bool guidColumn, const QString &newRecordKey);
bool IsNewRecordMarker(const QVariant &firstColumn, const QString &newRecordKey);
// Whether a field holds GUIDs: such a field never receives an empty text from a drop-down.
bool IsGuidField(const db::Field *field);
// Width of each of the n shown columns of a query drop-down gridWidth wide whose scroll button is
// buttonWidth wide.
int VisColumnWidth(int gridWidth, int buttonWidth, int n);
// Height of a query drop-down of rowCount rows: fitted to the rows when they are no more than
// maxRows (a line between rows and one at the edge), else currentHeight.
int QueryDropDownHeight(int rowCount, int rowHeight, int maxRows, int currentHeight);

// Opens the option's statement for one opening of a query drop-down: the rows, then the marker
// row (isNewRecord; guidMarker: the zero GUID when the first column holds GUIDs) and an empty
// first row (isFistEmpty), kept in the query's local copy only.
// Null when there is no connection; throws the data layer's error when the statement fails.
db::DataSet *OpenOptionQuery(const WexSelectOption &option, db::Connection *fallback, bool guidMarker,
                             const QString &newRecordKey, QObject *parent);
// Whether row r is the empty first row (every column null).
bool IsBlankOptionRow(const db::DataSet &rows, int r);
// Writes the chosen row r of rows into target as the option says (writeFields, else the first
// column into field when one is given). A marker or empty row writes nothing (false).
bool WriteOptionRow(const WexSelectOption &option, const db::DataSet &rows, int r, db::DataSet &target,
                    db::Field *field, const QString &newRecordKey);

} // namespace widgets
