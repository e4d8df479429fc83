/*
 * Builds the descriptions of the lookup lists and turns any one of them into the SQL that lists,
 * checks, saves and deletes its rows. Lists fills the descriptions; the other functions keep no
 * state and work from the description, the row's values and mostly a connection handed to them. A
 * row's values have to go through Normalise first, then CheckRow, then SaveRow, because the later
 * two take the texts as they stand. SaveRow and DeleteRow do not ask CheckRow, EditRefusal or
 * DeleteRefusal themselves, so the caller does that beforehand. Table and column names become part
 * of the SQL text, while values are bound as parameters.
 */
#include "masterdata/BaseData_BaseSet_Rules.h"
#include "core/BillRules.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "masterdata/PostingRules.h"

namespace baseset {

namespace {

using K = FieldKind;

// Captions and the required label hold Chinese text and so are read as UTF-8; column names are
// plain ASCII, for which Latin-1 is enough. An empty required label means that CheckRow lets the
// field stay empty.
FieldDef text(const char *field, const char *caption, const char *required = "", bool unique = false, bool trim = false)
{
    FieldDef f;
    f.field = QLatin1String(field);
    f.caption = QString::fromUtf8(caption);
    f.required = QString::fromUtf8(required);
    f.unique = unique;
    f.trim = trim;
    return f;
}

// digitsOnly only describes the edit box. CheckRow does not look at it and accepts any text that
// numberOf can read.
FieldDef number(const char *field, const char *caption, const char *required = "", bool digitsOnly = false)
{
    FieldDef f = text(field, caption, required);
    f.kind = K::Number;
    f.digitsOnly = digitsOnly;
    return f;
}

// Works on a copy, so the label, uniqueness and trimming set by text() stay in force and CheckRow
// tests a picked value like a typed one.
FieldDef picker(FieldDef f)
{
    f.kind = K::Picker;
    return f;
}

FieldDef sortCode(const char *field, const char *message)
{
    // Two categories never share a code: the code starts every customer, supplier or material
    // code of the category.
    FieldDef f = text(field, "代号", "", true, true);
    // The code is mandatory although its required label is empty: CheckRow refuses an empty text
    // wherever exactLength is set on a field that is not a Number, and answers with lengthMessage.
    f.exactLength = 2;
    f.lengthMessage = QString::fromUtf8(message);
    return f;
}

ColumnDef col(const char *field, const char *title, int width = 90, bool visible = true)
{
    return {QLatin1String(field), QString::fromUtf8(title), width, visible};
}

ColumnDef rowNo()
{
    return {QStringLiteral("ROWNO"), QStringLiteral("#"), 30, true};
}

// Makes null and empty text the same thing for the checks; storedValue turns an empty text back
// into null on the way to the table.
QString str(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

QString keyText(const QVariant &v)
{
    return str(v).trimmed();
}

// The number a typed text stands for, null when it is empty or no number.
QVariant numberOf(const QVariant &v)
{
    bool ok = false;
    const double d = str(v).trimmed().toDouble(&ok);
    return ok ? QVariant(d) : QVariant();
}

// Compares the trimmed column value exactly, including case: "X0 " counts as the tax entry X0,
// "x0" does not. A list without a systemField has no system entries.
bool isSystemEntry(const ListDef &def, const QVariantMap &row)
{
    return !def.systemField.isEmpty() && def.systemValues.contains(str(row.value(def.systemField)).trimmed());
}

// A list with inUseKind 0 is not looked up at all, and a row whose reference is empty counts as
// not in use. The name is passed on as stored, the key trimmed.
bool inUse(const ListDef &def, const QVariantMap &row)
{
    if (def.inUseKind <= 0)
        return false;
    const QString ref = def.inUseBy == InUseBy::Name ? str(row.value(def.nameField)) : keyText(row.value(def.key));
    return !ref.isEmpty() && IsRecordInUse(ref, def.inUseKind);
}

// Identifiers cannot be bound as parameters, so the names are tested before they are put into a
// statement. One bad name among table, key and fields stops the whole operation with a DbError.
void checkNames(const ListDef &def)
{
    bool plain = IsPlainIdentifier(def.table) && IsPlainIdentifier(def.key);
    for (const FieldDef &f : def.fields)
        plain = plain && IsPlainIdentifier(f.field);
    if (!plain)
        throw db::DbError(QStringLiteral("无效的表名或字段名: %1").arg(def.table));
}

// The columns a save writes: the edited fields and the fixed values of a new row.
QStringList writtenColumns(const ListDef &def, bool inserting)
{
    QStringList cols;
    // A column may appear only once in an insert or update, hence the comparison without regard to
    // case. The order found here also decides the numbering of the parameters p0, p1 and so on.
    for (const FieldDef &f : def.fields)
        if (!f.field.isEmpty() && !cols.contains(f.field, Qt::CaseInsensitive))
            cols << f.field;
    if (!def.checkField.isEmpty() && !cols.contains(def.checkField, Qt::CaseInsensitive))
        cols << def.checkField;
    // The tax name is no edited field; Normalise puts it into the values. Without that call it
    // would be stored as null.
    if (def.table == QLatin1String("RevenueCode"))
        cols << QStringLiteral("fstrRevenueName");
    // Fixed values go in with a new row only, so a later edit leaves the column as it is.
    if (inserting)
        for (auto it = def.newRowValues.begin(); it != def.newRowValues.end(); ++it)
            cols << it.key();
    return cols;
}

// Number fields are stored as doubles and everything else as text; empty input becomes null in
// both cases. The values are looked up by exact spelling, so their keys must be written as in the
// list description.
QVariant storedValue(const ListDef &def, const QString &column, const QVariantMap &values)
{
    for (const FieldDef &f : def.fields)
        if (f.field.compare(column, Qt::CaseInsensitive) == 0 && f.kind == K::Number)
            return numberOf(values.value(f.field));
    const QString t = str(values.value(column));
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// The key comes from one of three places: the next serial when codeWidth is set, the value typed
// or picked, or the table itself when neither exists. The key used is returned so that the caller
// can find the new row again.
QVariant insertRow(db::Connection &con, const ListDef &def, const QVariantMap &values)
{
    QStringList cols = writtenColumns(def, true);
    QVariantMap params;
    QStringList marks;
    QVariant key;
    if (def.codeWidth > 0) {
        const QString code = NextCode(con, def);
        if (code.isEmpty())
            throw db::DbError(CodesUsedUpMessage());
        cols.prepend(def.key);
        key = code;
    } else if (!str(values.value(def.key)).trimmed().isEmpty()) {
        // A key typed (a machine number) or picked (a salesman's staff id).
        key = str(values.value(def.key)).trimmed();
        // A machine number is already among the fields and must not be named twice. A salesman's
        // code has no field of its own, so its column is added here.
        if (!cols.contains(def.key, Qt::CaseInsensitive))
            cols.prepend(def.key);
    }
    for (int i = 0; i < cols.size(); ++i) {
        const QString p = QStringLiteral("p%1").arg(i);
        marks << u':' + p;
        // The key settled above goes first, so the trimmed or newly drawn key is written and not
        // the raw text in values. Fixed values come next, typed ones last.
        if (cols.at(i).compare(def.key, Qt::CaseInsensitive) == 0 && key.isValid())
            params.insert(p, key);
        else if (def.newRowValues.contains(cols.at(i)))
            params.insert(p, def.newRowValues.value(cols.at(i)));
        else
            params.insert(p, storedValue(def, cols.at(i), values));
    }
    con.execute(QStringLiteral("insert into %1 (%2) values (%3)").arg(def.table, cols.join(u','), marks.join(u',')), params);
    // vipsort is the list keyed by fintID. Its insert names no key, so the table has to supply
    // one, and the highest id is read back as the result.
    if (!key.isValid() && def.key == QLatin1String("fintID")) {
        auto r = con.exec(QStringLiteral("select max(fintID) from %1").arg(def.table));
        if (r.next())
            key = r.value(0);
    }
    return key;
}

void updateRow(db::Connection &con, const ListDef &def, const QVariantMap &values, const QVariant &ownKey)
{
    const QStringList cols = writtenColumns(def, false);
    // An update with no columns would be invalid SQL. This is the case for the payment conditions,
    // which describe no fields.
    if (cols.isEmpty())
        return;
    // The row is found by the key it had before the edit, bound apart from the new values; this
    // matters where the key column is itself among the written columns, as with machine numbers.
    QVariantMap params{{QStringLiteral("k"), ownKey}};
    QStringList sets;
    for (int i = 0; i < cols.size(); ++i) {
        const QString p = QStringLiteral("p%1").arg(i);
        sets << cols.at(i) + QStringLiteral(" = :") + p;
        params.insert(p, storedValue(def, cols.at(i), values));
    }
    con.execute(QStringLiteral("update %1 set %2 where %3 = :k").arg(def.table, sets.join(u','), def.key), params);
}

} // namespace

// The order of the blocks below is the order of the result. category() appends its list itself,
// while simpleList() only returns one, so its caller must finish it and append it to out.
QList<ListDef> Lists(bool simple)
{
    QList<ListDef> out;
    auto category = [&](const char *caption, const char *table, const char *key, const char *nameField,
                        const char *nameLabel, const char *codeField, const char *codeMessage, int kind) {
        ListDef d;
        d.caption = QString::fromUtf8(caption);
        d.table = QLatin1String(table);
        d.key = QLatin1String(key);
        d.codeWidth = 4;
        d.orderBy = d.key;
        d.nameField = QLatin1String(nameField);
        d.fields << text(nameField, "名称", nameLabel, true, true);
        d.columns << rowNo() << col(key, "编号", 60) << col(nameField, "名称", 140);
        // The simple edition has neither the field nor the grid column for the category code, so
        // no length or uniqueness check applies there.
        if (!simple) {
            d.fields << sortCode(codeField, codeMessage);
            d.columns << col(codeField, "代号", 60);
        }
        d.inUseKind = kind;
        d.inUseBy = InUseBy::Key;
        out << d;
    };
    auto simpleList = [&](const char *caption, const char *table, const char *key, int width, FieldDef name,
                          const char *gridTitle) {
        ListDef d;
        d.caption = QString::fromUtf8(caption);
        d.table = QLatin1String(table);
        d.key = QLatin1String(key);
        d.codeWidth = width;
        d.orderBy = d.key;
        d.nameField = name.field;
        // The Latin-1 copy of the field name lives until the end of this statement, which is long
        // enough because col() makes its own string from it.
        d.columns << rowNo() << col(name.field.toLatin1().constData(), gridTitle, 160);
        d.fields << name;
        return d;
    };

    category("物料分类", "productsort", "ProductSortID", "ProductSortName", "物料分类名称", "SortDefault",
             "物料分类代号长度应为2位", 6);
    category("客户分类", "customersort", "CustomerSortID", "CustomerSortName", "客户分类名称", "CustomerSortDh",
             "客户分类代号长度应为2位", 5);
    category("供应商分类", "supplysort", "SupplySortID", "SupplySortName", "供应商分类名称", "SupplySortDh",
             "供应商分类代号长度应为2位", 7);
    {
        // This name has no required label and is not unique, so CheckRow lets empty and repeated
        // names through.
        ListDef d = simpleList("客户属性", "Base_CusSx", "FstrKhSxid", 4, text("fstrKhSxName", "名称"), "名称");
        d.alwaysEditable = !simple;
        out << d;
    }
    {
        ListDef d = simpleList("部门设置", "Department", "DeptCode", 2, text("DeptName", "名称", "部门名称", true, true),
                               "部门名称");
        d.inUseKind = 9;
        // Use is looked up by the department's name, not its code. Since editWhileInUse stays
        // false, a department in use can be neither changed nor deleted; the positions below work
        // the same way.
        d.inUseBy = InUseBy::Name;
        out << d;
    }
    {
        ListDef d = simpleList("职位设置", "Zwb", "ZwCode", 4, text("ZwName", "名称", "职位名称", true, true), "名称");
        d.inUseKind = 10;
        d.inUseBy = InUseBy::Name;
        out << d;
    }
    if (!simple) {
        ListDef d = simpleList("仓库设置", "Warehouse", "WhCode", 2, text("WhName", "名称", "仓库名称", true, true),
                               "仓库名称");
        d.fields << picker(text("WhDirector", "保管员"));
        d.columns << col("WhDirector", "保管员", 80);
        d.inUseKind = 8;
        d.inUseBy = InUseBy::Key;
        // A warehouse in use can still be given another keeper; EditRefusal reports its name as
        // locked.
        d.editWhileInUse = true;
        out << d;
    }
    {
        ListDef d;
        d.caption = QStringLiteral("生产设备");
        d.table = QStringLiteral("SaleType");
        d.key = QStringLiteral("fstrMachinNo");
        d.orderBy = d.key;
        d.nameField = QStringLiteral("fstrMachinName");
        // In the full edition the machine number is typed and is the key itself, so it has to be
        // filled in and unique before insertRow can use it.
        FieldDef no = text("fstrMachinNo", "编号", "生产设备编号", true, true);
        no.newRowOnly = true;
        if (simple)
            d.codeWidth = 4; // the simple edition numbers its machines itself
        else
            d.fields << no;
        d.fields << text("fstrMachinName", "名称", "生产设备名称", true, true);
        d.columns << rowNo() << col("fstrMachinNo", "编号", 60, !simple) << col("fstrMachinName", "名称", 140)
                  << col("fstrMachineSortDH", "类型", 80) << col("fdblWageRation", "工资系数", 60, false);
        // The type column is written from the check box and not from a field; a missing or empty
        // value is stored as null.
        d.checkField = QStringLiteral("fstrMachineSortDH");
        d.checkText = QStringLiteral("印刷设备");
        d.checkCaption = QStringLiteral("印刷设备");
        out << d;
    }
    if (!simple) {
        ListDef d = simpleList("银行设置", "Bank", "Banks", 2, text("BankName", "银行", "银行名称", true, true), "银行");
        // The account stays a Text field even though it takes digits only: stored as a number it
        // would pass through a double and lose leading zeros and the digits beyond about the
        // fifteenth.
        FieldDef account = text("BankCount", "账号", "银行账号", true, true);
        account.digitsOnly = true;
        d.fields << account;
        d.columns << col("BankCount", "帐号", 160);
        d.inUseKind = 12;
        d.inUseBy = InUseBy::Name;
        // With this set, the account number of a bank in use can be corrected while the bank's
        // name is locked.
        d.editWhileInUse = true;
        out << d;
    }
    {
        ListDef d = simpleList("结算方式", "SettleStyle", "SSCode", 2, text("SSName", "名称", "结算方式名称", true, true),
                               "名称");
        d.systemField = QStringLiteral("SSName");
        d.systemValues = QStringList{QStringLiteral("现金"), QStringLiteral("承兑"), QStringLiteral("承兑汇票")};
        out << d;
    }
    if (!simple) {
        ListDef d = simpleList("费用类型", "Kmb", "kmdm", 4, text("kmmc", "名称", "费用名称", true, true), "名称");
        FieldDef month = text("fdbl1", "起始月份");
        // Being a Number, the month may stay empty, since CheckRow refuses an empty text of fixed
        // length only for other kinds. "202401" passes, "20241" gets the length message, and an
        // empty text is stored as null.
        month.kind = K::Number;
        month.exactLength = 6;
        month.lengthMessage = QStringLiteral("起始月份长度为6位");
        month.digitsOnly = true;
        d.fields << month << number("fdbl2", "每月") << number("fdbl3", "月数", "", true);
        d.columns << col("fstr2", "费用分摊", 60) << col("fdbl1", "起始月份", 70) << col("fdbl2", "每月分摊", 70)
                  << col("fdbl3", "月数", 50) << col("fstr1", "类型", 60, false);
        d.checkField = QStringLiteral("fstr2");
        d.checkText = QStringLiteral("分摊");
        d.checkCaption = QStringLiteral("分摊");
        // Each fee added here gets this kind in fstr1; the column is in the grid's list but
        // hidden.
        d.newRowValues.insert(QStringLiteral("fstr1"), QStringLiteral("付款费用"));
        d.enterSaves = false;
        out << d;
    }
    if (!simple) {
        ListDef d = simpleList("币别种类", "Bbtype", "fstrBbCode", 2, text("fstrBbName", "名称", "币种名称", true, true),
                               "名称");
        d.fields << number("fdblHl", "汇率", "汇率");
        d.columns << col("fdblHl", "汇率", 90);
        out << d;
    }
    {
        ListDef d;
        d.caption = QStringLiteral("税率设置");
        d.table = QStringLiteral("RevenueCode");
        d.key = QStringLiteral("fstrRevenueID");
        d.codeWidth = 4;
        d.orderBy = d.key;
        d.nameField = QStringLiteral("fstr1");
        // The two-character code is separate from the key fstrRevenueID, which is a four-digit
        // serial. It is not checked for uniqueness, and the system entries are recognised by it.
        FieldDef code = text("fstr1", "代码", "", false, true);
        code.exactLength = 2;
        code.lengthMessage = QStringLiteral("税率代码长度应为2位");
        d.fields << code << picker(text("fstrRevenueType", "类型", "类型")) << number("fdblRevenueRate", "税率", "税率", true);
        d.columns << rowNo() << col("fstr1", "代码", 50) << col("fstrRevenueType", "类型", 70)
                  << col("fstrRevenueName", "名称", 100) << col("fdblRevenueRate", "税率", 60);
        d.systemField = QStringLiteral("fstr1");
        d.systemValues = QStringList{QStringLiteral("X0"), QStringLiteral("X1"), QStringLiteral("J0"), QStringLiteral("J1")};
        out << d;
    }
    {
        ListDef d;
        d.caption = QStringLiteral("销售人员");
        d.table = QStringLiteral("Sale_SaleMan");
        d.key = QStringLiteral("fstrManCode");
        d.orderBy = d.key;
        d.nameField = QStringLiteral("fstrManName");
        FieldDef name = text("fstrManName", "名称", "销售人员名称", true, true);
        // In the full edition the picked staff id must arrive in the values under fstrManCode,
        // because codeWidth stays 0 and insertRow then draws no serial.
        if (!simple)
            name.kind = K::Picker; // chosen from the staff, whose id becomes the salesman's code
        else
            d.codeWidth = 4;
        d.fields << name << number("fdblComAmount", "最大折扣", "", true);
        d.columns << rowNo() << col("fstrManName", "名称", 120) << col("fdblComAmount", "最大折扣", 70);
        // Customers store their salesman by code.
        d.inUseKind = 11;
        d.inUseBy = InUseBy::Key;
        d.editWhileInUse = true;
        // Because the reference is the code, a new name breaks no link, and EditRefusal leaves the
        // name unlocked even while the salesman is in use.
        d.nameFreeInUse = true;
        out << d;
    }
    {
        ListDef d;
        d.caption = QStringLiteral("付款条件");
        d.table = QStringLiteral("PaymentCondition");
        d.key = QStringLiteral("PCCode");
        d.orderBy = d.key;
        d.nameField = QStringLiteral("PCName");
        d.columns << rowNo() << col("PCName", "名称", 160) << col("PCDate", "天数/付款日期", 90) << col("fdbl1", "月数", 50)
                  << col("fdbl2", "积分(%)", 60) << col("Pcfashion", "方式", 90);
        d.systemField = QStringLiteral("PCName");
        d.systemValues = QStringList{QStringLiteral("现结")};
        // The list has no fields and no codeWidth, so a save from this description would have
        // nothing to write; browsing and deleting still work from the key and name.
        d.addsElsewhere = true;
        out << d;
    }
    if (!simple) {
        ListDef d;
        d.caption = QStringLiteral("VIP等级");
        d.table = QStringLiteral("vipsort");
        d.key = QStringLiteral("fintID");
        d.orderBy = d.key;
        d.nameField = QStringLiteral("fstrVip");
        d.fields << text("fstrVip", "名称") << number("fdblRatio", "比例");
        d.columns << rowNo() << col("fstrVip", "名称", 140) << col("fdblRatio", "折扣%", 60);
        d.alwaysEditable = true;
        d.enterSaves = false;
        out << d;
    }
    if (!simple) {
        // A driver's name is required but not unique, so two drivers may bear the same name and
        // differ only by their code.
        ListDef d = simpleList("驾驶员", "Driver", "Drivers", 2, text("DriverName", "驾驶员", "驾驶员", false, true), "驾驶员");
        d.fields << text("DriverCount", "车牌号") << text("fstr1", "电话");
        d.columns << col("DriverCount", "车牌号", 90) << col("fstr1", "电话", 100);
        d.alwaysEditable = true;
        d.enterSaves = false;
        out << d;
    }
    return out;
}

QString ListSql(const ListDef &def)
{
    checkNames(def);
    // Generated codes are texts padded with zeros, so ordering by the key also orders them by
    // number: "09" comes before "10". All columns are selected because the grids show some that
    // are not edited.
    return QStringLiteral("select * from %1 order by %2").arg(def.table, def.orderBy.isEmpty() ? def.key : def.orderBy);
}

QString CodesUsedUpMessage()
{
    return QStringLiteral("编号已用完，不能再增加");
}

QString NextCode(db::Connection &con, const ListDef &def)
{
    checkNames(def);
    // Keys are texts: the highest is found by number, so "10" follows "09" and a hand-made key
    // that is no number does not move the serial.
    qlonglong top = 0;
    // Every key is read, not just the largest text. Gaps left by deleted rows are not filled, but
    // deleting the row with the highest number frees that number again.
    auto r = con.exec(QStringLiteral("select %1 from %2").arg(def.key, def.table));
    while (r.next()) {
        bool ok = false;
        const qlonglong n = r.value(0).toString().trimmed().toLongLong(&ok);
        if (ok)
            top = std::max(top, n);
    }
    // With width 2, an empty table gives "01" and a highest key of 9 gives "10". After 99 the text
    // is "100"; rightJustified does not cut it, so the length test sees three characters and
    // returns an empty code.
    const QString code = QString::number(top + 1).rightJustified(def.codeWidth, u'0');
    return code.size() > def.codeWidth ? QString() : code;
}

void Normalise(const ListDef &def, QVariantMap &values)
{
    // Only values that are present are trimmed, so no field is added to the map that the caller
    // did not supply.
    for (const FieldDef &f : def.fields)
        if (f.trim && values.contains(f.field))
            values.insert(f.field, str(values.value(f.field)).trimmed());
    if (def.table == QLatin1String("RevenueCode")) {
        const QString type = str(values.value(QStringLiteral("fstrRevenueType")));
        if (!type.isEmpty()) {
            // Type "A" with rate "13.0" gives "A13%", since the rate is formatted from the number
            // and not from the typed text. Without a readable rate the name is just "A%"; CheckRow
            // later refuses such a row.
            const QVariant rate = numberOf(values.value(QStringLiteral("fdblRevenueRate")));
            values.insert(QStringLiteral("fstrRevenueName"),
                          type + (rate.isValid() ? QString::number(rate.toDouble(), 'g', 12) : QString()) + u'%');
        }
    }
}

// Stops at the first failing field, so the user gets one message and the focus goes to that field.
// Within a field the order is required, number, length and uniqueness, which means the database is
// asked only about texts that passed the rest.
Refusal CheckRow(db::Connection &con, const ListDef &def, const QVariantMap &values, const QVariant &ownKey)
{
    checkNames(def);
    for (const FieldDef &f : def.fields) {
        const QString v = str(values.value(f.field));
        // Blanks alone count as empty here even for a field that is not trimmed.
        if (!f.required.isEmpty() && v.trimmed().isEmpty())
            return {GetRequiredMsg(f.required), f.field};
        if (f.kind == K::Number && !v.trimmed().isEmpty() && !numberOf(v).isValid())
            return {QStringLiteral("'%1'不是有效的数字").arg(f.caption), f.field};
        if (f.exactLength > 0 && !v.isEmpty() && v.size() != f.exactLength)
            return {f.lengthMessage, f.field};
        if (f.exactLength > 0 && v.isEmpty() && f.kind != K::Number)
            return {f.lengthMessage, f.field};
        if (f.unique && !v.isEmpty()) {
            QVariantMap p{{QStringLiteral("v"), v}};
            QString sql = QStringLiteral("select 1 from %1 where %2 = :v").arg(def.table, f.field);
            // When a row is changed, its own key is excluded; otherwise an unchanged name would be
            // reported as a duplicate of itself. A new row has no key yet and is compared with all
            // rows.
            if (ownKey.isValid() && !ownKey.isNull()) {
                sql += QStringLiteral(" and %1 <> :k").arg(def.key);
                p.insert(QStringLiteral("k"), ownKey);
            }
            auto r = con.exec(sql + QStringLiteral(" limit 1"), p);
            if (r.next())
                return {GetDuplicateMsg(v), f.field};
        }
    }
    return {};
}

// A department in use gives the in-use message. A warehouse in use gives an empty result with
// nameLocked true, and a salesman in use an empty result with nameLocked false. System entries are
// refused before any lookup of their use.
QString EditRefusal(const ListDef &def, const QVariantMap &row, bool *nameLocked)
{
    // Reset at once, so that a refusal or an early return leaves no value from an earlier row. The
    // pointer may be null when the caller does not need the answer.
    if (nameLocked)
        *nameLocked = false;
    if (isSystemEntry(def, row))
        return QStringLiteral("系统信息,不能修改,");
    if (!inUse(def, row))
        return {};
    if (!def.editWhileInUse)
        return GetInUseMsg(str(row.value(def.nameField)));
    if (nameLocked)
        *nameLocked = !def.nameFreeInUse;
    return {};
}

// editWhileInUse plays no part here: a bank or warehouse that may be edited while in use still
// cannot be deleted.
QString DeleteRefusal(const ListDef &def, const QVariantMap &row)
{
    if (isSystemEntry(def, row))
        return QStringLiteral("系统信息,不能删除,");
    if (inUse(def, row))
        return GetInUseMsg(str(row.value(def.nameField)));
    // The machine list sets no inUseKind, so inUse() has answered false for it and its uses are
    // looked up separately by name.
    if (def.table == QLatin1String("SaleType"))
        return MachineDeleteRefusal(CON(), str(row.value(def.nameField)));
    return {};
}

QString MachineDeleteRefusal(db::Connection &con, const QString &name)
{
    return MasterDataUseRefusal(con, QStringLiteral("MACHINE"), name);
}

// An invalid or null ownKey means a new row. For a change, before must hold the row as it was,
// because the old bank or fee name is taken from it to carry a rename into the tables that refer
// to it by name.
QVariant SaveRow(db::Connection &con, const ListDef &def, const QVariantMap &values, const QVariant &ownKey,
                 const QVariantMap &before)
{
    checkNames(def);
    const bool inserting = !ownKey.isValid() || ownKey.isNull();
    QVariant key = ownKey;
    db::Transaction tx(con);
    for (int attempt = 0;; ++attempt) {
        try {
            // Each attempt has a transaction of its own. A duplicate key leaves it uncommitted
            // before the handler runs, and the second attempt calls insertRow again, which draws a
            // fresh code. A second failure is passed on to the caller.
            db::Transaction attemptTx(con);
            if (inserting)
                key = insertRow(con, def, values);
            else
                updateRow(con, def, values, ownKey);
            if (def.table == QLatin1String("Bank")) {
                const QString name = str(values.value(QStringLiteral("BankName")));
                const QString old = str(before.value(QStringLiteral("BankName")));
                auto has = [&con](const QString &n) {
                    auto r = con.exec(QStringLiteral("select 1 from CwBalance where CwName = :n"), {{QStringLiteral("n"), n}});
                    return r.next();
                };
                // The balance row is tied to the bank by name and has to follow a rename. If the
                // new name already has a balance row, the old row is left alone so that no second
                // one arises under the same name.
                if (!inserting && !old.isEmpty() && old != name && !has(name))
                    con.execute(QStringLiteral("update CwBalance set CwName = :n where CwName = :o"),
                                {{QStringLiteral("n"), name}, {QStringLiteral("o"), old}});
                // Looked up again after the rename: if "A" became "B" and its balance row moved
                // along, nothing is added. A new bank, or an old one without a balance row, gets
                // one starting at 0.
                if (!has(name))
                    con.execute(QStringLiteral("insert into CwBalance (CwName, Fdbl1) values (:n, 0)"),
                                {{QStringLiteral("n"), name}});
            } else if (def.table == QLatin1String("Kmb") && !inserting) {
                const QString name = str(values.value(QStringLiteral("kmmc")));
                const QString old = str(before.value(QStringLiteral("kmmc")));
                // The departments sharing a fee refer to it by name, so a rename must reach them
                // too. A new fee writes nothing here; FeeDepartments fills in its departments when
                // they are first read.
                if (!old.isEmpty() && old != name)
                    con.execute(QStringLiteral("update ApportionDep set fstrFeeName = :n where fstrFeeName = :o"),
                                {{QStringLiteral("n"), name}, {QStringLiteral("o"), old}});
            }
            attemptTx.commit();
            break;
        } catch (const db::DbError &e) {
            // Another workstation took the drawn code meanwhile: draw it once more.
            if (!inserting || def.codeWidth <= 0 || attempt > 0 || !partners::IsDuplicateKey(e))
                throw;
        }
    }
    // Until this commit neither the row nor the changes that go with it are final.
    tx.commit();
    return key;
}

// Rows that refer to the deleted one by name or key go first, in the same transaction. The log
// text drops "设置" from the caption, so "部门设置" is logged as "删除部门：" followed by the row's name.
void DeleteRow(db::Connection &con, const ListDef &def, const QVariantMap &row)
{
    checkNames(def);
    db::Transaction tx(con);
    if (def.table == QLatin1String("Bank"))
        con.execute(QStringLiteral("delete from CwBalance where CwName = :n"),
                    {{QStringLiteral("n"), str(row.value(QStringLiteral("BankName")))}});
    else if (def.table == QLatin1String("Kmb"))
        con.execute(QStringLiteral("delete from ApportionDep where fstrFeeName = :n"),
                    {{QStringLiteral("n"), str(row.value(QStringLiteral("kmmc")))}});
    else if (def.table.compare(QLatin1String("productsort"), Qt::CaseInsensitive) == 0)
        // The users' rights to the category go with it.
        con.execute(QStringLiteral("delete from ProductPowerTable where ProductSortID = :k"), {{QStringLiteral("k"), row.value(def.key)}});
    con.execute(QStringLiteral("delete from %1 where %2 = :k").arg(def.table, def.key),
                {{QStringLiteral("k"), row.value(def.key)}});
    // Written once the delete commits.
    WriteOperationLog(QStringLiteral("删除") + QString(def.caption).remove(QStringLiteral("设置")) + QStringLiteral("：")
                      + str(row.value(def.nameField.isEmpty() ? def.key : def.nameField)));
    tx.commit();
}

// Reading can write: a fee with no departments is given all of them and then read again. Removing
// a fee's last department therefore brings the full list back at the next call.
QStringList FeeDepartments(db::Connection &con, const QString &fee)
{
    auto read = [&] {
        QStringList out;
        auto r = con.exec(QStringLiteral("select fstrDepartName from ApportionDep where fstrFeeName = :f order by fintID"),
                          {{QStringLiteral("f"), fee}});
        while (r.next())
            out << str(r.value(0));
        return out;
    };
    QStringList out = read();
    if (out.isEmpty()) {
        // The cast gives the parameter a type, which it cannot take from a column when it stands
        // in a select list. Grouping keeps a repeated department name from being added twice, and
        // the lowest code of each name sets the order.
        con.execute(QStringLiteral("insert into ApportionDep (fstrFeeName, fstrDepartName) select cast(:f as varchar(50)), DeptName "
                                   "from Department where DeptName is not null group by DeptName order by min(DeptCode)"),
                    {{QStringLiteral("f"), fee}});
        out = read();
    }
    return out;
}

bool AddFeeDepartment(db::Connection &con, const QString &fee, const QString &department)
{
    // Blank names are refused with the same false as a department already listed. Trimming serves
    // this test only; the name is compared and stored as given.
    if (department.trimmed().isEmpty())
        return false;
    auto r = con.exec(QStringLiteral("select 1 from ApportionDep where fstrFeeName = :f and fstrDepartName = :d"),
                      {{QStringLiteral("f"), fee}, {QStringLiteral("d"), department}});
    if (r.next())
        return false;
    con.execute(QStringLiteral("insert into ApportionDep (fstrFeeName, fstrDepartName) values (:f, :d)"),
                {{QStringLiteral("f"), fee}, {QStringLiteral("d"), department}});
    return true;
}

// Both names must match exactly as stored; a pair that is not listed deletes nothing.
void RemoveFeeDepartment(db::Connection &con, const QString &fee, const QString &department)
{
    con.execute(QStringLiteral("delete from ApportionDep where fstrFeeName = :f and fstrDepartName = :d"),
                {{QStringLiteral("f"), fee}, {QStringLiteral("d"), department}});
}

QStringList DepartmentNames(db::Connection &con)
{
    QStringList out;
    // Departments without a name are not filtered out here and appear as empty texts, unlike in
    // the list FeeDepartments fills in.
    auto r = con.exec(QStringLiteral("select DeptName from Department order by DeptCode"));
    while (r.next())
        out << str(r.value(0));
    return out;
}

} // namespace baseset
