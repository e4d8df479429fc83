// Every refusal the server definitions of both engines and the program's rules code raise, read
// from the definitions the schema applies and from the sources: a refusal says what is at fault.
// It carries the bill, line or figure (a value put into the text), or it is about the bill at
// hand itself (its own state or month, the bill the user acts on), or it names the field left
// empty; else it is one of the few listed below with why it names nothing more. No refusal puts a
// table code where the document's name belongs.
#include "database/Definitions.h"
#include "platform/data/Dialect.h"
#include "tests/support/TestRegistry.h"
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

struct Refusal
{
    QString where; // file, for the failure message
    QString text;  // the literal text, its key left on
    bool carriesValue = false;
    QString expression; // the whole expression the text is part of
    bool rawCode = false; // joins a stock ledger's bill code into the text
};

// Refusals whose text names nothing of the record, with why. The test checks the list is exact:
// each entry is met, and every refusal naming nothing is here.
const struct
{
    const char *text;
    const char *reason;
} Listed[] = {
    // SQLite's RAISE takes a fixed text: the engine's guards are the last line behind the windows,
    // which refuse first naming the record's use (MasterDataUse) or the follow-up bill.
    {"[BANK_IN_USE] 银行已被系统调用,不好删除", "sqlite"},
    {"[PRODUCT_IN_USE] 产品已被系统调用,不好删除", "sqlite"},
    {"[CUSTOMER_IN_USE] 客户已被系统调用,不好删除", "sqlite"},
    {"[DEPARTMENT_IN_USE] 部门已被系统调用,不好删除", "sqlite"},
    {"[DIE_IN_USE] 刀模已被系统调用,不好删除", "sqlite"},
    {"[MATERIAL_IN_USE] 物料已被系统调用,不好删除", "sqlite"},
    {"[MACHINE_IN_USE] 设备已被系统调用,不好删除", "sqlite"},
    {"[SALESMAN_IN_USE] 销售人员已被系统调用,不好删除", "sqlite"},
    {"[SUPPLIER_IN_USE] 供应商已被系统调用,不好删除", "sqlite"},
    {"[WAREHOUSE_IN_USE] 仓库已被系统调用,不好删除", "sqlite"},
    {"[POSITION_IN_USE] 职位已被系统调用,不好删除", "sqlite"},
    {"[CLERK_IN_USE] 员工已经计件，不好删除", "sqlite"},
    {"[CLERK_IN_USE] 员工已被系统调用,不好删除", "sqlite"},
    {"[CUSTOMERSORT_IN_USE] 客户分类已被系统调用,不好删除", "sqlite"},
    {"[PROCESS_IN_USE] 工序已被系统调用,不好删除", "sqlite"},
    {"[PRODUCTSORT_IN_USE] 物料分类已被系统调用,不好删除", "sqlite"},
    {"[SUPPLYSORT_IN_USE] 供应商分类已被系统调用,不好删除", "sqlite"},
    {"[PERIOD_OVERLAP] 会计期间日期重叠", "sqlite"},
    {"[PERIOD_GUARD] 会计期间已结帐,不能修改起止日期", "sqlite"},
    {"[PERIOD_GUARD] 会计期间已结帐,不能删除", "sqlite"},
    {"[SOD_IN_USE] 已生成相对应的入库单,无法删除!", "sqlite (the server names the receipt)"},
    {"[YWD_IN_USE] 已被工单调用,不好删除", "sqlite"},
    {"[YWD_IN_USE] 已被送货单调用,不好删除", "sqlite"},
    {"[YWD_IN_USE] 已被退货单调用,不好删除", "sqlite"},
    {"[PKD_IN_USE] 已被送货单调用,不好删除", "sqlite"},
    {"[CKD_IN_USE] 已被销售发票调用,不好删除", "sqlite"},
    {"[CKD_IN_USE] 已被收款单调用,不好删除", "sqlite"},
    {"[CKD_IN_USE] 已被退货单调用,不好删除", "sqlite"},
    {"[CKD_IN_USE] 已被派车单调用,不好删除", "sqlite"},
    {"[SSD_IN_USE] 已被收款单调用,不好删除", "sqlite"},
    {"[BGJ_IN_USE] 已被订单调用,不好删除", "sqlite"},
    {"[GZD_FOLLOW_UP] 单据已被成品入库单调用,不好删除", "sqlite (the server names the follow-up)"},
    {"[GZD_FOLLOW_UP] 单据已被领料单调用,不好删除", "sqlite (the server names the follow-up)"},
    {"[GZD_FOLLOW_UP] 单据已被发外加工单调用,不好删除", "sqlite (the server names the follow-up)"},
    {"[GZD_FOLLOW_UP] 单据已被派工单调用,不好删除", "sqlite (the server names the follow-up)"},
    {"[GZD_FOLLOW_UP] 单据已被质量事故报告调用,不好删除", "sqlite (the server names the follow-up)"},
    {"[GZD_FOLLOW_UP] 单据已被付款单调用,不好删除", "sqlite (the server names the follow-up)"},
    {"[GZD_FOLLOW_UP] 单据已被内部协作单调用,不好删除", "sqlite (the server names the follow-up)"},
    {"[PERIOD_GUARD] 会计期间已结帐,不能反结帐", "sqlite"},
    // A figure no window can type (NaN, an infinity) comes only from a statement; the trigger is
    // one per table and SQLite's RAISE cannot say which column held it.
    {"[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大", "sqlite"},
    // Asked of the user, not of a record: an answer not chosen, a message not theirs, an option
    // off, a kind that has no copy, a copy onto itself, numbers used up.
    {"[APPROVAL_ANSWER] 请选择回答", "prompt"},
    {"[APPROVAL_NOT_HOLDER] 您没有此消息待回复的审批", "prompt"},
    {"[APPROVAL_TEMP_OFF] 未启用临时审核功能", "option"},
    {"此类单据不能复制", "prompt"},
    {"[GZD_COPY] 不能复制本单", "prompt"},
    {"[GZD_PART] 不能输入\"-\"", "prompt"},
    {"[GZD_PART] 名称相同", "prompt"},
    {"下拉框内容不能超过99行", "limit"},
    {"[WWD_FULL] 产量记录编号已用完", "limit"},
    {"此工序的控件编号已用完，不能再增加", "limit"},
    {"ensure_account_periods: date is null", "a caller's fault, never shown"},
    {"[MSG_SENDER] 发件人不存在", "prompt"},
    {"[MSG_MISSING] 消息不存在", "prompt"},
    // The partner's openings as a whole: the partner is the one on the window.
    {"客户期初已经设定", "the record at hand"},
    {"供应商期初已经设定", "the record at hand"},
    // An absence: there is no bill to name.
    {"没有领料", "absence"},
    {"边角料没退", "absence"},
    {"发外没有入库", "absence"},
    {"没有事故报告", "absence"},
    {"物料已被系统调用,详情:期初库存中数据不为零", "the opening stock, which has no bill"},
    {"产品已被系统调用,详情:期初库存中数据不为零", "the opening stock, which has no bill"},
    {"客户已被系统调用,详情:期初应收款中金额不为零", "the opening balance, which has no bill"},
    {"供应商已被系统调用,详情:期初应收款中金额不为零", "the opening balance, which has no bill"},
    // The audit's own day, the login date the main window shows.
    {"[PERIOD_CLOSED] 审核日期不在任何会计期间内,不能审核单据", "the login date"},
    // The ticket's own state (its deliveries, its reported output as a whole).
    {"[GZD_DELIVERED] 已经送货,不好删除", "own state"},
    {"[GZD_OUTPUT] 已上报产量,不好删除", "own state"},
    // Fall-backs behind the un-audit blockers, which name the audited bill first (GetUncheckBlocker
    // in the windows, the blocker loop in the functions): a figure written back with no audited
    // bill left to name.
    {"单据已付款,不能消审", "fall-back"},
    {"单据已开发票,不能消审", "fall-back"},
    {"单据已退货,不能消审", "fall-back"},
    {"单据已收款,不能消审", "fall-back"},
    {"单据已被调用,不能消审", "fall-back"},
    // Not yet naming their line and figure: the delivery note's stock check (the window says the
    // same text) and a settlement's repeated bill number.
    {"数量不能大于库存数量", "to name the line"},
    {"票据号码重复", "to name the number"},
};

// The bill at hand's own state or month: the bill the user acts on is the one at fault.
bool aboutTheBillAtHand(const QString &text)
{
    static const QRegularExpression own(QStringLiteral(
        "^(单据|本单)(已审核|未审核|不存在|已作废|已打印|审核后不能删除)|^(本月)?已经结帐|^审核日期为空|^不能修改，请先消审单据"
        // A statement changing the audit of the bill it updates (SQLite's fixed text names its kind).
        "|^[^,，]{1,8}(的审核标志只能由审核和消审改变|已审核,审核人和审核日期只能由审核和消审改变)$"));
    return own.match(text).hasMatch();
}

// The text names the field left empty or to be typed.
bool namesTheField(const QString &text)
{
    static const QRegularExpression field(QStringLiteral("^'?[^,，']{1,12}'?(不能为空|不为空)$|^请输入\\S+"));
    return field.match(text).hasMatch();
}

QString withoutKey(const QString &text)
{
    static const QRegularExpression key(QStringLiteral("^\\[[A-Za-z0-9_.]+\\]\\s*"));
    return QString(text).remove(key);
}

QString unquoted(QString sql)
{
    return sql.replace(QStringLiteral("''"), QStringLiteral("'"));
}

QList<Refusal> serverRefusals(db::Dialect dialect, int *files)
{
    static const QRegularExpression pgRaise(QStringLiteral("raise\\s+exception\\s+'((?:[^']|'')*)'\\s*(,[^;]*)?;"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression liteRaise(QStringLiteral("raise\\s*\\(\\s*abort\\s*,\\s*'((?:[^']|'')*)'\\s*\\)"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression answer(QStringLiteral("returnstr\\s*:=\\s*'((?:[^']|'')*)'\\s*([^;]*);"));
    // A use's message in the MasterDataUse views: the expression before "as message".
    static const QRegularExpression message(QStringLiteral("as refusal,\\s*(.*?)\\s+as message\\s+from\\s+(\\w+)"),
                                             QRegularExpression::DotMatchesEverythingOption);
    QList<Refusal> out;
    for (const schema::Definition &d : schema::definitions(dialect)) {
        ++*files;
        for (auto it = pgRaise.globalMatch(d.sql); it.hasNext();) {
            const auto m = it.next();
            const QString text = unquoted(m.captured(1));
            out << Refusal{d.path, text, !m.captured(2).isEmpty() && text.contains(u'%'), m.captured(0)};
        }
        for (auto it = liteRaise.globalMatch(d.sql); it.hasNext();) {
            const auto m = it.next();
            out << Refusal{d.path, unquoted(m.captured(1)), false, m.captured(0)};
        }
        for (auto it = answer.globalMatch(d.sql); it.hasNext();) {
            const auto m = it.next();
            if (m.captured(1).isEmpty())
                continue;
            out << Refusal{d.path, unquoted(m.captured(1)), m.captured(2).trimmed().startsWith(QStringLiteral("||")), m.captured(0)};
        }
        for (auto it = message.globalMatch(d.sql); it.hasNext();) {
            const auto m = it.next();
            static const QRegularExpression literal(QStringLiteral("^'((?:[^']|'')*)'"));
            const QString expr = m.captured(1).trimmed();
            const auto lit = literal.match(expr);
            // A text made of literals alone names no record, however it is joined.
            static const QRegularExpression onlyLiterals(QStringLiteral("^('(?:[^']|'')*'\\s*(\\|\\|\\s*)?)+$"));
            // The stock ledgers keep the bill's code in fstrBillType: joined into a text as it is,
            // the user reads a table code.
            static const QRegularExpression rawCode(QStringLiteral("\\|\\|\\s*(coalesce\\(\\s*)?(trim\\(\\s*)?(\\w+\\.)?fstrBillType"),
                                                    QRegularExpression::CaseInsensitiveOption);
            const bool ledger = m.captured(2).startsWith(QLatin1String("Kcgl_Calc"), Qt::CaseInsensitive);
            out << Refusal{d.path, lit.hasMatch() ? unquoted(lit.captured(1)) : expr,
                           !onlyLiterals.match(expr).hasMatch(), expr, ledger && rawCode.match(expr).hasMatch()};
        }
    }
    return out;
}

// "[KEY] text" refusals the rules code throws (db::DbError): outside the platform, tests and
// benchmarks.
QList<Refusal> codeRefusals(int *files)
{
    static const QRegularExpression thrown(QStringLiteral("DbError\\(\\s*QStringLiteral\\(\"(\\[[A-Za-z0-9_.]+\\][^\"]*)\"\\)([^;]*);"));
    QList<Refusal> out;
    const QString root = QStringLiteral(TAVREL_SOURCE_DIR);
    for (const char *folder : {"core", "login", "shell", "masterdata", "sales", "jobticket", "purchasing", "production",
                               "stores", "finance", "simple", "printing", "programs"}) {
        QDirIterator it(root + u'/' + QLatin1String(folder), {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            ++*files;
            const QString src = QString::fromUtf8(f.readAll());
            for (auto m = thrown.globalMatch(src); m.hasNext();) {
                const auto hit = m.next();
                const QString rest = hit.captured(2);
                out << Refusal{path.mid(root.size() + 1), hit.captured(1),
                               rest.contains(QStringLiteral(".arg(")) || rest.trimmed().startsWith(u'+'), hit.captured(0)};
            }
        }
    }
    return out;
}

} // namespace

class RefusalTextsTest : public QObject
{
    Q_OBJECT
private slots:
    void everyRefusalSaysWhatIsAtFault()
    {
        QHash<QString, QString> listed;
        for (const auto &l : Listed)
            listed.insert(QString::fromUtf8(l.text), QString::fromUtf8(l.reason));
        int files = 0;
        QList<Refusal> all = serverRefusals(db::Dialect::PostgreSQL, &files) + serverRefusals(db::Dialect::SQLite, &files);
        const int server = int(all.size());
        all += codeRefusals(&files);
        QSet<QString> met;
        QStringList faults;
        int carrying = 0, atHand = 0, fields = 0, waived = 0;
        static const QRegularExpression codeWord(QStringLiteral("(^|[^A-Za-z])[A-Z]{2,4} 单号"));
        for (const Refusal &r : std::as_const(all)) {
            if (r.rawCode || codeWord.match(r.text).hasMatch())
                faults << QStringLiteral("%1: a table code where the document's name belongs: %2").arg(r.where, r.expression.simplified());
            const QString text = withoutKey(r.text);
            if (r.carriesValue) {
                ++carrying;
            } else if (aboutTheBillAtHand(text)) {
                ++atHand;
            } else if (namesTheField(text)) {
                ++fields;
            } else if (listed.contains(r.text)
                       // What SQLite's fixed texts are let off, only SQLite's guards are.
                       && (!listed.value(r.text).startsWith(QLatin1String("sqlite")) || r.where.endsWith(QLatin1String(".sqlite.sql")))) {
                ++waived;
                met.insert(r.text);
            } else {
                faults << QStringLiteral("%1: names neither bill, line nor figure: %2").arg(r.where, r.text);
            }
        }
        for (auto it = listed.cbegin(); it != listed.cend(); ++it)
            if (!met.contains(it.key()))
                faults << QStringLiteral("listed but no longer met: %1").arg(it.key());
        qInfo("%d refusals read (%d from the definitions of both engines, %d from the rules code) in %d files: "
              "%d carry the record's values, %d are about the bill at hand, %d name the field, %d listed",
              int(all.size()), server, int(all.size()) - server, files, carrying, atHand, fields, waived);
        // The definitions hold refusals on both engines, and the rules code throws some.
        QVERIFY(server > 150);
        QVERIFY(all.size() > server);
        for (const QString &f : std::as_const(faults))
            qWarning("%s", qPrintable(f));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 refusals at fault").arg(faults.size())));
    }
};

TAVREL_TEST(RefusalTextsTest);
#include "RefusalTextsTest.moc"
