/*
 * Holds the settings of one grid column and turns stored values into the text its cells and editor
 * show. Setters store a value and pass the kind of change to the owning grid through changed().
 * For display, formatValue() takes a QVariant and formatCell() a raw dataset cell; both pick
 * formats through numberFormatFor() and dateFormatFor(), so a change to one path must be matched
 * in the other. Where no format is set, the column's title decides whether it is a price, an
 * amount or a quantity, and the title also pairs quantities with their unit column. Text hooks
 * stand outside both paths, and installing one resets what was noted about the hook before it.
 */
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/DayFormat.h"
#include "platform/data/Decimal.h"
#include "platform/data/PlainNumber.h"
#include "platform/data/ShownTail.h"
#include "platform/data/Field.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridStyle.h"
#include <algorithm>
#include <cmath>

namespace widgets {

namespace {
// Judges by the type the variant holds, not its content: the text "12" is no number here, and
// callers parse such text themselves when the field is numeric.
bool isNumberType(int t)
{
    switch (t) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

QString plainNumber(const QVariant &v)
{
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return db::PlainNumberText(v.toDouble());
    return v.toString();
}

QString isoDate(const QDateTime &dt)
{
    return db::IsoDateText(dt);
}


// Tells number formats from date formats, since both share one display format string: "#,##0.00"
// passes, "yyyy-mm-dd" has neither sign and does not.
bool looksNumeric(const QString &format)
{
    return !format.isEmpty() && (format.contains(u'0') || format.contains(u'#'));
}
} // namespace

// Goes through the setter so that m_kind is worked out as well. The grid's columnChanged()
// therefore runs while the column is still being constructed, before its creator can have stored
// the pointer.
GridColumn::GridColumn(DataGrid *grid, const QString &fieldName) : m_grid(grid)
{
    setFieldName(fieldName);
}

void GridColumn::changed(Change c)
{
    if (m_grid)
        m_grid->columnChanged(this, c);
}

void GridColumn::setFieldName(const QString &name)
{
    // The name keeps its letter case; only the comparison for the special kinds is made in upper
    // case.
    m_fieldName = name;
    const QString upper = name.toUpper();
    m_kind = upper == QLatin1String("ROWNO") ? ColumnKind::RecordNumber
             : upper == QLatin1String("PICARR") ? ColumnKind::RowArrow
                                                : ColumnKind::Data;
    changed(Change::Layout);
}

void GridColumn::setTitle(const QString &title)
{
    m_title = title;
    changed(Change::Title);
}

// Splits at the first bar: "盘点|单位" gives "盘点" here and "单位" in lowerTitle(). Without a bar the
// upper part is empty and the lower part is the whole title.
QString GridColumn::upperTitle() const
{
    const int bar = int(m_title.indexOf(u'|'));
    return bar < 0 ? QString() : m_title.left(bar);
}

QString GridColumn::lowerTitle() const
{
    const int bar = int(m_title.indexOf(u'|'));
    return bar < 0 ? m_title : m_title.mid(bar + 1);
}

void GridColumn::setTitleAlignment(Qt::Alignment a)
{
    m_titleAlignment = a;
    changed(Change::Title);
}

void GridColumn::setWidth(int w)
{
    if (w == m_width)
        return;
    m_width = std::max(0, w);
    changed(Change::Layout);
}

void GridColumn::setUserWidth(int w)
{
    // Set before the call, so the grid already sees the flag when it is notified, and set even
    // when the width is unchanged and setWidth() returns early.
    m_userWidth = true;
    setWidth(w);
}

void GridColumn::setVisible(bool v)
{
    if (v == m_visible)
        return;
    m_visible = v;
    changed(Change::Layout);
}

void GridColumn::setReadOnly(bool r)
{
    m_readOnly = r;
    changed(Change::Editing);
}

void GridColumn::setAlignment(Qt::Alignment a)
{
    m_alignment = a;
    changed(Change::Look);
}

void GridColumn::setColor(const QColor &c)
{
    m_color = c;
    changed(Change::Look);
}

void GridColumn::setFontColor(const QColor &c)
{
    m_fontColor = c;
    changed(Change::Look);
}

void GridColumn::setDisplayFormat(const QString &f)
{
    m_displayFormat = f;
    changed(Change::Footer);
}

void GridColumn::setFormatMarker(FormatMarker m)
{
    m_marker = m;
    changed(Change::Footer);
}

// The accepted numbers are the values of FormatMarker itself, so the cast is exact: 1002 becomes
// Quantity. The cases must grow with the enum, or a new marker ends up as None.
void GridColumn::setMaxWidth(int maxWidth)
{
    switch (maxWidth) {
    case 1000:
    case 1001:
    case 1002:
    case 1003:
    case 1004:
        setFormatMarker(FormatMarker(maxWidth));
        break;
    default:
        setFormatMarker(FormatMarker::None);
    }
}

void GridColumn::setCurrencyField(const QString &f)
{
    m_currencyField = f;
    changed(Change::Look);
}

void GridColumn::setFooterKind(FooterKind k)
{
    m_footerKind = k;
    changed(Change::Footer);
}

void GridColumn::setFooterText(const QString &t)
{
    m_footerText = t;
    // A text given to a column without a footer switches the footer on. A kind already chosen
    // stays, and clearing the text later does not switch the footer off.
    if (m_footerKind == FooterKind::None && !t.isEmpty())
        m_footerKind = FooterKind::Text;
    changed(Change::Footer);
}

void GridColumn::setFooterFormat(const QString &f)
{
    m_footerFormat = f;
    changed(Change::Footer);
}

void GridColumn::setFooterColor(const QColor &c)
{
    m_footerColor = c;
    changed(Change::Footer);
}

void GridColumn::setFooterFontColor(const QColor &c)
{
    m_footerFontColor = c;
    changed(Change::Footer);
}

void GridColumn::setFooterAlignment(Qt::Alignment a)
{
    m_footerAlignment = a;
    changed(Change::Footer);
}

// The most explicit source wins: the footer's own field, then the one named with the quantity
// hook, and for sums only the unit column found in the grid.
QString GridColumn::footerUnitField() const
{
    if (!m_footerUnitField.isEmpty())
        return m_footerUnitField;
    if (!m_unitField.isEmpty())
        return m_unitField;
    return m_footerKind == FooterKind::Sum ? shownUnitField() : QString();
}

namespace {

bool containsAny(const QString &text, std::initializer_list<const char16_t *> words)
{
    for (const char16_t *w : words)
        if (text.contains(QStringView(w)))
            return true;
    return false;
}

// An auxiliary quantity or unit: sheets beside tonnes, pieces beside boxes.
bool auxiliary(const QString &title)
{
    return containsAny(title, {u"辅助", u"副"});
}

} // namespace

// The excluding words are sought in the whole title, the including ones only in the lower part.
// Exclusion comes first and overrules even the Quantity marker: "数量" is a quantity, while "税额|数量"
// is not because of its upper title.
bool GridColumn::isQuantityColumn() const
{
    if (m_kind != ColumnKind::Data || m_checkBoxes || !m_pickList.isEmpty())
        return false;
    switch (m_marker) {
    case FormatMarker::Money:
    case FormatMarker::Price:
    case FormatMarker::Percent:
    case FormatMarker::MoneyWithCurrency:
        return false;
    case FormatMarker::Quantity:
    case FormatMarker::None:
        break;
    }
    const QString t = m_title;
    if (containsAny(t, {u"额", u"价", u"款", u"费", u"税", u"金", u"率", u"元", u"成本", u"利润", u"%", u"比"}))
        return false;
    return m_marker == FormatMarker::Quantity || containsAny(lowerTitle(), {u"数", u"量"});
}

bool GridColumn::isUnitColumn() const
{
    if (m_kind != ColumnKind::Data || m_fieldName.isEmpty())
        return false;
    // The ending is tested on the trimmed lower title, so "盘点|单位" counts as a unit column.
    const QString t = lowerTitle().trimmed();
    if (!t.endsWith(u"单位"))
        return false;
    // Firms are units too: the outsourcer, the payer, the office that drew the sheet up.
    return !containsAny(t, {u"加工", u"收款", u"付款", u"编制", u"供货", u"往来", u"客户", u"上报", u"名称", u"代码"});
}

QString GridColumn::shownUnitField() const
{
    if (!m_grid || !isQuantityColumn())
        return {};
    const int self = m_grid->columnIndex(this);
    const bool aux = auxiliary(m_title);
    const QString upper = upperTitle();
    const GridColumn *best = nullptr;
    int bestScore = 0;
    for (int i = 0, n = m_grid->columnCount(); i < n; ++i) {
        const GridColumn *c = m_grid->column(i);
        // An auxiliary quantity pairs only with an auxiliary unit and a main one only with a main
        // unit. Hidden columns do not count.
        if (c == this || !c->isVisible() || !c->isUnitColumn() || auxiliary(c->m_title) != aux)
            continue;
        // The same upper title first, then the nearest column.
        const int score = (c->upperTitle() == upper ? 100000 : 0) + 10000 - std::abs(i - self);
        // Strictly greater, so of two columns equally near the left one stays. For a quantity at
        // position 5, a unit at 8 under the same upper title scores 100000 + 10000 - 3 = 109997
        // and beats an adjacent one under another title with 9999. Two titles without an upper
        // part count as the same.
        if (!best || score > bestScore) {
            best = c;
            bestScore = score;
        }
    }
    return best ? best->fieldName() : QString();
}

void GridColumn::setTextIndent(int pixels)
{
    m_textIndent = std::max(0, pixels);
    changed(Change::Look);
}

void GridColumn::setFooterUnitField(const QString &field)
{
    m_footerUnitField = field;
    changed(Change::Footer);
}

// The returned position holds only until setEditButtons() replaces the list.
int GridColumn::addEditButton(const EditButton &b)
{
    m_buttons.append(b);
    changed(Change::Editing);
    return int(m_buttons.size()) - 1;
}

void GridColumn::setEditButtons(const QList<EditButton> &buttons)
{
    m_buttons = buttons;
    changed(Change::Editing);
}

void GridColumn::setPickList(const QStringList &items)
{
    m_pickList = items;
    // A list needs a button to open it, so a default drop-down button is added when the column has
    // none. Emptying the list later leaves that button in place.
    if (!items.isEmpty() && m_buttons.isEmpty())
        m_buttons.append(EditButton{});
    changed(Change::Editing);
}

void GridColumn::setPickListStoresIndex(bool on)
{
    m_pickIndex = on;
    changed(Change::Look);
}

// The column keeps the bare pointer and does not delete the dataset. Passing null ends the
// drop-down but leaves a button added earlier.
void GridColumn::setDropDownDataSet(db::DataSet *ds, const QStringList &writeFields, int visibleColumns)
{
    m_dropDownData = ds;
    m_writeFields = writeFields;
    m_dropDownVisible = visibleColumns;
    if (ds && m_buttons.isEmpty())
        m_buttons.append(EditButton{});
    changed(Change::Editing);
}

void GridColumn::setSelectOption(const WexSelectOption &option)
{
    m_option = option;
    // Only a text option overwrites the pick list and its flags; with other types an earlier list
    // stays stored, and hasDropDown() looks at the option's type first.
    if (option.effectiveType() == WexType::ytText) {
        m_pickList = option.sqlytText;
        m_pickIndex = option.isInteger;
        m_pickFirstEmpty = option.isFistEmpty;
        m_pickNewRecord = option.isNewRecord;
    }
    if (option.ownsButton() && m_buttons.isEmpty())
        m_buttons.append(EditButton{});
    changed(Change::Editing);
}

// A query option opens its list whatever else is set, and a ytPop option does not, even if a pick
// list is stored. Other types depend on there being a list or a dataset.
bool GridColumn::hasDropDown() const
{
    switch (m_option.effectiveType()) {
    case WexType::ytSql:
        return true;
    case WexType::ytPop:
        return false;
    default:
        return !m_pickList.isEmpty() || m_dropDownData;
    }
}

void GridColumn::setCheckBoxes(bool on)
{
    m_checkBoxes = on;
    changed(Change::Look);
}

void GridColumn::setSortMarker(SortMarker m)
{
    m_sortMarker = m;
    changed(Change::Title);
}

void GridColumn::setShownTail(int digits)
{
    // Zero or less removes the current hook, whoever set it.
    if (digits <= 0) {
        setTextHook({});
        return;
    }
    setTextHook([digits](int, const QVariant &v) { return db::ShownTail(v, digits); });
    // Must follow setTextHook(), which resets m_shownTail to 0.
    m_shownTail = digits;
}

// A new hook makes the notes on the old one untrue, so the tail, quantity and date marks are
// cleared. Whoever describes the new hook, by setQuantityHook() for instance, must do so after
// this call.
void GridColumn::setTextHook(TextHook hook)
{
    m_textHook = std::move(hook);
    m_shownTail = 0;
    m_quantityHook = false;
    m_dateHookFormat.clear();
    changed(Change::Look);
}

void GridColumn::showDateAs(const QString &qtFormat)
{
    setTextHook([qtFormat](int, const QVariant &v) {
        if (v.isNull())
            return QString();
        // parseDateTime() also takes dates held as text; what it cannot read is shown unchanged.
        const QDateTime dt = db::Field::parseDateTime(v);
        return dt.isValid() ? dt.toString(qtFormat) : v.toString();
    });
    // Set after setTextHook(), which clears it.
    m_dateHookFormat = qtFormat;
}

namespace {
// A price shows the price option's decimals and, where it carries more (a price worked from an
// amount, a cost price), its further figures up to the six a price is held to, so that quantity
// × price reads as the amount beside it: 5,000 × 0.4188 = 2,094.00, not 5,000 × 0.419.
QString priceShown(const QString &format)
{
    constexpr int PriceDecimals = 6;
    // Formats with several sections or a closing percent sign stay as they are, because signs
    // appended at their end would not extend the decimals of the number.
    if (format.isEmpty() || format.contains(u';') || format.endsWith(u'%'))
        return format;
    const qsizetype dot = format.indexOf(u'.');
    // For "0.00" the dot is at 1 and the size is 4, so 4 - 1 - 1 = 2 decimals and four "#" are
    // added: "0.00####". "0" has no dot and becomes "0.######".
    const int decimals = dot < 0 ? 0 : int(format.size() - dot - 1);
    if (decimals >= PriceDecimals)
        return format;
    return (dot < 0 ? format + u'.' : format) + QString(PriceDecimals - decimals, u'#');
}

// A quantity likewise: the quantity option's decimals, and the further figures a bill line holds
// (six: a weight in tonnes worked from sheets), so 0.343763 t × 6,200 reads as 2,131.33.
QString quantityShown(const QString &format)
{
    return priceShown(format);
}
} // namespace

// The marker comes before the display format. The style is read at each call, so a changed system
// format applies the next time a text is made. A date format yields an empty result here.
QString GridColumn::numberFormat() const
{
    const GridStyle &s = GridStyle::shared();
    switch (m_marker) {
    case FormatMarker::Money:
    case FormatMarker::MoneyWithCurrency:
        // A unit price marked as money still shows the price's decimals (0.0235, not 0.02).
        return lowerTitle().contains(u"单价") ? priceShown(s.priceFormat) : s.moneyFormat;
    case FormatMarker::Price:
        return priceShown(s.priceFormat);
    case FormatMarker::Quantity:
        return quantityShown(s.qtyFormat);
    case FormatMarker::Percent:
        return s.percentFormat;
    case FormatMarker::None:
        break;
    }
    return looksNumeric(m_displayFormat) ? m_displayFormat : QString();
}

QString GridColumn::pickText(const QVariant &v) const
{
    if (isNull(v))
        return {};
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    // Only whole positions within the list name a line. With three texts, 2 gives the last one,
    // while 3, -1 and 1.5 give an empty text. The range test comes before the cast to int, which
    // could not hold every double.
    if (!ok || d < 0 || d != std::floor(d) || d >= m_pickList.size())
        return {};
    return m_pickList.at(int(d));
}

// The number format a column shows a number in: its own (marker or display format), else the
// field's when that is a number format; empty for plain numbers.
QString GridColumn::numberFormatFor(const db::Field *field) const
{
    QString fmt = numberFormat();
    if (fmt.isEmpty() && field && looksNumeric(field->displayFormat()))
        fmt = field->displayFormat();
    // Guessing by title is only for Double fields in plain data columns. Whole numbers, tick boxes
    // and pick lists keep the empty format.
    if (!fmt.isEmpty() || !field || field->type() != QMetaType::Double || m_kind != ColumnKind::Data || m_checkBoxes
        || !m_pickList.isEmpty())
        return fmt;
    // A fraction held to the last digit shows as the figures of its kind do elsewhere.
    const GridStyle &s = GridStyle::shared();
    const QString t = m_title;
    // Prices are tested first, but "价税合计" also contains "价" and is an amount: the second list
    // keeps it out, and "税" in the next test gives it the money format.
    if (containsAny(t, {u"价"}) && !containsAny(t, {u"额", u"价税", u"金"}))
        return priceShown(s.priceFormat);
    if (containsAny(t, {u"额", u"款", u"税", u"费", u"金", u"成本", u"利润"}))
        return s.moneyFormat;
    return isQuantityColumn() ? quantityShown(s.qtyFormat) : QString();
}

// The column's format comes before the field's. Empty means no format, and callers then show the
// ISO text.
QString GridColumn::dateFormatFor(const db::Field *field) const
{
    QString fmt = m_displayFormat;
    if (fmt.isEmpty() && field)
        fmt = field->displayFormat();
    return fmt.isEmpty() ? fmt : toQtDateFormat(fmt);
}

// Tries pick text, number, date and plain text in that order. The text hook is not consulted here,
// so a caller that wants it must ask hasTextHook() first.
QString GridColumn::formatValue(const QVariant &v, const db::Field *field) const
{
    if (isNull(v))
        return {};
    if (m_pickIndex && !m_pickList.isEmpty())
        return pickText(v);
    const bool fieldNumeric = field && field->isNumeric();
    if (isNumberType(v.typeId()) || fieldNumeric) {
        bool ok = true;
        // A number field may deliver its value as text. Text that does not parse falls through and
        // is shown as it stands.
        const double d = isNumberType(v.typeId()) ? v.toDouble() : v.toString().toDouble(&ok);
        if (ok) {
            const QString fmt = numberFormatFor(field);
            if (!fmt.isEmpty())
                return db::Field::formatNumber(d, fmt);
            return plainNumber(v);
        }
    }
    const bool fieldDate = field && field->isDate();
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate || fieldDate) {
        const QDateTime dt = db::Field::parseDateTime(v);
        QString qtFormat = dateFormatFor(field);
        // A value at exactly midnight is taken as a day without a time, so only the day part of
        // the format is used, if it has one.
        if (dt.isValid() && dt.time() == QTime(0, 0) && !dayPartOfFormat(qtFormat).isEmpty())
            qtFormat = dayPartOfFormat(qtFormat);
        if (!qtFormat.isEmpty() && dt.isValid()) {
            if (qtFormat == QLatin1String("yyyy-MM-dd"))
                return isoDate(dt).left(10);
            return dt.toString(qtFormat);
        }
        if (dt.isValid())
            return isoDate(dt);
    }
    return v.toString();
}

// Must give the same text as formatValue() for the cells it accepts. False leaves *out untouched
// and sends the caller to formatValue().
bool GridColumn::formatCell(const db::RowValues::Cell &cell, const db::Field *field, QString *out) const
{
    using db::RowValues;
    if (m_pickIndex && !m_pickList.isEmpty())
        return false;
    switch (cell.type) {
    case RowValues::Null:
        out->clear();
        return true;
    case RowValues::Text:
        if (field && (field->isNumeric() || field->isDate()))
            return false; // read as a number or a date first
        *out = db::TextArena::string(cell.text, cell.len);
        return true;
    case RowValues::Other:
        // A text the program wrote is held as a string of its own: shared, not copied.
        if (cell.other->typeId() != QMetaType::QString || (field && (field->isNumeric() || field->isDate())))
            return false;
        *out = *static_cast<const QString *>(cell.other->constData());
        return true;
    case RowValues::Int32:
    case RowValues::Int64:
    case RowValues::Double: {
        // The double serves the format only. Without one, integers are written from cell.i, since
        // a double cannot hold every integer above 2^53.
        const double d = cell.type == RowValues::Double ? cell.d : double(cell.i);
        const QString fmt = numberFormatFor(field);
        if (!fmt.isEmpty())
            *out = db::Field::formatNumber(d, fmt);
        else
            *out = cell.type == RowValues::Double ? db::PlainNumberText(d) : QString::number(cell.i);
        return true;
    }
    case RowValues::Date:
    case RowValues::DateTime: {
        // The day's text from the wall-clock value: no local QDateTime, no time-zone look-up.
        QString stamp;
        if (!RowValues::stampText(cell, &stamp))
            return false;
        QString qtFormat = dateFormatFor(field);
        // cell.i counts milliseconds, 86,400,000 to a day, so a remainder of 0 is midnight, the
        // same rule as in formatValue().
        if (cell.i % 86400000LL == 0 && !dayPartOfFormat(qtFormat).isEmpty())
            qtFormat = dayPartOfFormat(qtFormat);
        if (qtFormat.isEmpty()) {
            *out = stamp;
        } else if (qtFormat == QLatin1String("yyyy-MM-dd")) {
            *out = stamp.left(10);
        } else {
            // Other formats need the fields of the date and time alone, which a UTC value holds
            // as they are; a format that names the time zone takes the local way.
            if (qtFormat.contains(u't'))
                return false;
            // The quotient is the Julian day and the remainder the time of day. 2,460,432 days
            // plus 34,200,000 ms gives 2024-05-01 09:30. The remainder is below 86,400,000 and
            // fits an int.
            const QDate d = QDate::fromJulianDay(cell.i / 86400000LL);
            const QTime t = QTime::fromMSecsSinceStartOfDay(int(cell.i % 86400000LL));
            *out = QDateTime(d, t, Qt::UTC).toString(qtFormat);
        }
        return true;
    }
    default:
        return false;
    }
}

// Leaves out display formats, because a rounded or grouped number put into the editor could be
// written back in that form.
QString GridColumn::editText(const QVariant &v, const db::Field *field) const
{
    if (isNull(v))
        return {};
    if (!m_pickList.isEmpty() && m_pickIndex)
        return pickText(v);
    if (isNumberType(v.typeId()))
        return plainNumber(v);
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate || (field && field->isDate()))
        return isoDate(db::Field::parseDateTime(v));
    return v.toString();
}

Qt::Alignment GridColumn::effectiveAlignment(const db::Field *field) const
{
    Qt::Alignment a = m_alignment;
    if (!(a & Qt::AlignHorizontal_Mask)) {
        // A pick list stored by position shows words, so it goes left although its field is
        // numeric. A format marker still puts the column right.
        if (m_marker != FormatMarker::None || (field && field->isNumeric() && !(m_pickIndex && !m_pickList.isEmpty())))
            a |= Qt::AlignRight;
        else
            a |= Qt::AlignLeft;
    }
    // The two directions are filled in separately, so a column that sets only one keeps it and
    // gets the default for the other.
    if (!(a & Qt::AlignVertical_Mask))
        a |= Qt::AlignVCenter;
    return a;
}

} // namespace widgets
