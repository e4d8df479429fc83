#include "masterdata/PostingRules.h"

#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/CustomerFilter.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

using partners::PartnerKind;
using testsupport::ScratchDb;

namespace {
struct UseConnection
{
    explicit UseConnection(db::Connection &c) { SetCommonConnection(&c); }
    ~UseConnection() { SetCommonConnection(nullptr); }
};

void addCategories(db::Connection &con)
{
    con.execute(QStringLiteral("insert into customersort (CustomerSortID, CustomerSortName, CustomerSortDh) values "
                               "('01', '直接客户', 'KH'), ('02', '代理', 'DL')"));
    con.execute(QStringLiteral("insert into supplysort (SupplySortID, SupplySortName, SupplySortDh) values "
                               "('01', '纸张', 'ZZ')"));
}

void addCustomer(db::Connection &con, const QString &id, const QString &name = QStringLiteral("旧客户"))
{
    con.execute(QStringLiteral("insert into Customer (fstrCustomerID, fstrCustomerParentID, fstrCustomerName) "
                               "values (:id, '01', :n)"),
                {{QStringLiteral("id"), id}, {QStringLiteral("n"), name}});
}

std::unique_ptr<db::Query> customers(db::Connection &con, const QString &category = QStringLiteral("01"))
{
    auto q = std::make_unique<db::Query>(&con, QStringLiteral("select * from Customer order by fstrCustomerID"));
    q->setUpdateTable(QStringLiteral("Customer"));
    q->setKeyFields({QStringLiteral("fstrCustomerID")});
    partners::InstallCustomerRules(*q, [category] { return std::pair{category, QString()}; });
    q->open();
    return q;
}

std::unique_ptr<db::Query> suppliers(db::Connection &con)
{
    auto q = std::make_unique<db::Query>(&con, QStringLiteral("select * from Supply order by fstrSupplyID"));
    q->setUpdateTable(QStringLiteral("Supply"));
    q->setKeyFields({QStringLiteral("fstrSupplyID")});
    partners::InstallSupplierRules(*q, [] { return std::pair{QStringLiteral("01"), QStringLiteral("纸张")}; });
    q->open();
    return q;
}

// A new customer as the card fills it in the full edition: the category's code and serial.
void fillCustomer(db::DataSet &ds, const QString &code, const QString &name = QStringLiteral("新客户"))
{
    ds.insert();
    ds.setValue(QStringLiteral("fstrCustomerID"), code);
    ds.setValue(QStringLiteral("fstrCustomerName"), name);
    ds.setValue(QStringLiteral("Fstrobligate2"), QStringLiteral("张三"));
}


QString one(db::Connection &con, const QString &sql, const QVariantMap &p = {})
{
    auto r = con.exec(sql, p);
    return r.next() ? r.value(0).toString() : QStringLiteral("<none>");
}

} // namespace

class PostingRulesTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        LoginUserId = QStringLiteral("7");
        LoginUserName = QStringLiteral("录入员");
        IsSuperUser = true;
    }
    void cleanup()
    {
        ResetLoginContext();
        SetEdition(Edition::Full);
        partners::SetCodeDrawnHook({});
    }

    void nextCode_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<int>("minSerial");
        QTest::addColumn<QString>("expected"); // empty: the range is full
        const QList<std::tuple<const char *, QStringList, int, QString>> cases{
            {"first", {}, 1, "KH0001"},
            {"after 41", {"KH0041", "KH0007"}, 1, "KH0042"},
            {"other prefixes ignored", {"DL0100", "KA0300"}, 1, "KH0001"},
            {"non-number tail ignored", {"KHX123", "KH0003"}, 1, "KH0004"},
            {"collision floor", {"KH0001"}, 5, "KH0005"},
            {"end of range", {"KH9999"}, 1, ""},
            {"floor past range", {"KH0001"}, 10000, ""},
        };
        for (int d : {int(db::Dialect::SQLite), int(db::Dialect::PostgreSQL)})
            for (const auto &[name, existing, floor, expected] : cases)
                QTest::addRow("%s/%s", d == int(db::Dialect::SQLite) ? "sqlite" : "postgres", name)
                    << d << existing << floor << expected;
    }
    void nextCode()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        QFETCH(QStringList, existing);
        QFETCH(int, minSerial);
        QFETCH(QString, expected);
        for (const auto &id : existing)
            addCustomer(sdb.con(), id);
        if (expected.isEmpty()) {
            try {
                partners::NextPartnerCode(sdb.con(), PartnerKind::Customer, QStringLiteral("KH"), minSerial);
                QFAIL("a full range must refuse");
            } catch (const partners::CodeRangeFull &e) {
                QCOMPARE(e.message, partners::CodeRangeFullMessage(QStringLiteral("KH")));
            }
        } else {
            QCOMPARE(partners::NextPartnerCode(sdb.con(), PartnerKind::Customer, QStringLiteral("KH"), minSerial), expected);
        }
    }

    void customerChecks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("category") << "fstrCustomerParentID" << " " << GetRequiredMsg(QStringLiteral("客户分类"));
        QTest::newRow("code") << "fstrCustomerID" << "  " << GetRequiredMsg(QStringLiteral("客户编号"));
        QTest::newRow("name") << "fstrCustomerName" << " " << GetRequiredMsg(QStringLiteral("客户名称"));
        QTest::newRow("currency") << "fstrBbtype" << " " << GetRequiredMsg(QStringLiteral("货币种类"));
        QTest::newRow("salesman") << "Fstrobligate2" << "" << GetRequiredMsg(QStringLiteral("销售人员"));
        QTest::newRow("terms") << "fstrPaymentCondition" << "" << GetRequiredMsg(QStringLiteral("付款条件"));
        QTest::newRow("all given") << "" << "" << "";
    }
    void customerChecks()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        db::DataSet ds;
        for (const char *f : {"fstrCustomerParentID", "fstrCustomerID", "fstrCustomerName", "fstrenglish", "fstrBbtype",
                              "Fstrobligate2", "fstrPaymentCondition"})
            ds.addField(QLatin1String(f), QMetaType::QString);
        ds.open();
        ds.append();
        ds.setValue(QStringLiteral("fstrCustomerParentID"), QStringLiteral("01"));
        ds.setValue(QStringLiteral("fstrCustomerID"), QStringLiteral("KH0001"));
        ds.setValue(QStringLiteral("fstrCustomerName"), QStringLiteral("华印"));
        ds.setValue(QStringLiteral("fstrBbtype"), QStringLiteral("人民币"));
        ds.setValue(QStringLiteral("Fstrobligate2"), QStringLiteral("张三"));
        ds.setValue(QStringLiteral("fstrPaymentCondition"), QStringLiteral("现结"));
        if (!field.isEmpty())
            ds.setValue(field, value);
        QCOMPARE(partners::CustomerCheckMessage(ds), message);
        if (message.isEmpty())
            QCOMPARE(ds.value(QStringLiteral("fstrenglish")).toString(), QStringLiteral("华印"));
    }

    void supplierChecks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("category") << "fstrSupplyParentID" << GetRequiredMsg(QStringLiteral("供应商分类"));
        QTest::newRow("name") << "fstrSupplyName" << GetRequiredMsg(QStringLiteral("供应商名称"));
        QTest::newRow("currency") << "fstrHb" << GetRequiredMsg(QStringLiteral("货币"));
        QTest::newRow("buyer") << "fstrCgName" << GetRequiredMsg(QStringLiteral("采购员"));
        QTest::newRow("terms") << "fstrPaymentCondition" << GetRequiredMsg(QStringLiteral("付款条款"));
        QTest::newRow("tax group") << "fstrCwTaxGroup" << GetRequiredMsg(QStringLiteral("税收代码"));
        QTest::newRow("all given") << "" << "";
    }
    void supplierChecks()
    {
        QFETCH(QString, field);
        QFETCH(QString, message);
        db::DataSet ds;
        const QStringList fields{"fstrSupplyParentID", "fstrSupplyName", "fstrHb", "fstrCgName", "fstrPaymentCondition",
                                 "fstrCwTaxGroup"};
        for (const auto &f : fields)
            ds.addField(f, QMetaType::QString);
        ds.open();
        ds.append();
        for (const auto &f : fields)
            ds.setValue(f, f == field ? QStringLiteral("  ") : QStringLiteral("x"));
        QCOMPARE(partners::SupplierCheckMessage(ds), message);
    }

    // A new customer gets the defaults, the category's next code at post, and is written; a
    // refused post shows the message and writes nothing.
    void newCustomer_data() { testsupport::addEngineRows(); }
    void newCustomer()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        addCategories(sdb.con());
        addCustomer(sdb.con(), QStringLiteral("KH0041"));
        addCustomer(sdb.con(), QStringLiteral("DL0500"));
        ScriptedDialogService dialogs;
        auto q = customers(sdb.con());
        fillCustomer(*q, QStringLiteral("KH0001"));
        QCOMPARE(q->value(QStringLiteral("fstrCustomerParentID")).toString(), QStringLiteral("01"));
        QCOMPARE(q->value(QStringLiteral("fstrBbtype")).toString(), QStringLiteral("人民币"));
        QCOMPARE(q->value(QStringLiteral("fstrPaymentCondition")).toString(), QStringLiteral("现结"));
        QCOMPARE(q->value(QStringLiteral("fstr7")).toString(), QStringLiteral("客户"));
        QVERIFY(partners::PostPartner(*q));
        QCOMPARE(q->value(QStringLiteral("fstrCustomerID")).toString(), QStringLiteral("KH0042"));
        QCOMPARE(one(sdb.con(), QStringLiteral("select fstrenglish from Customer where fstrCustomerID = 'KH0042'")),
                 QStringLiteral("新客户"));
        // A code typed with another prefix stays as it is.
        fillCustomer(*q, QStringLiteral("XY0003"), QStringLiteral("另一个"));
        QVERIFY(partners::PostPartner(*q));
        QCOMPARE(one(sdb.con(), QStringLiteral("select fstrCustomerName from Customer where fstrCustomerID = 'XY0003'")),
                 QStringLiteral("另一个"));
        // Without a salesman the post is refused and the row stays in insert for correcting.
        fillCustomer(*q, QStringLiteral("KH0001"), QStringLiteral("第三个"));
        q->setValue(QStringLiteral("Fstrobligate2"), QString());
        QVERIFY(!partners::PostPartner(*q));
        QCOMPARE(q->state(), db::DataSet::State::Insert);
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message), QStringList{GetRequiredMsg(QStringLiteral("销售人员"))});
        QCOMPARE(one(sdb.con(), QStringLiteral("select count(*) from Customer")), QStringLiteral("4"));
    }

    // The simple edition presets "CS" codes at insert; the review option marks the customer.
    void simpleEditionPreset_data() { testsupport::addEngineRows(); }
    void simpleEditionPreset()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        SetEdition(Edition::Simple);
        OptionList.insert(QStringLiteral("YbszCbm26"), QStringLiteral("-1"));
        addCategories(sdb.con());
        addCustomer(sdb.con(), QStringLiteral("CS0009"));
        auto q = customers(sdb.con());
        q->insert();
        QCOMPARE(q->value(QStringLiteral("fstrCustomerID")).toString(), QStringLiteral("CS0010"));
        QCOMPARE(q->value(QStringLiteral("fstr7")).toString(), QStringLiteral("潜在客户"));
        q->cancel();
        auto s = suppliers(sdb.con());
        s->insert();
        QCOMPARE(s->value(QStringLiteral("fstrSupplyID")).toString(), QStringLiteral("GS0001"));
        QCOMPARE(s->value(QStringLiteral("fstrSupplyParentName")).toString(), QStringLiteral("纸张"));
        QCOMPARE(s->value(QStringLiteral("fstrCWTaxGroup")).toString(), QStringLiteral("J1"));
        s->cancel();
        // The review announcement is written with the new customer: where there are message
        // windows (the server), as a customer notice to the reviewers, else in the operation log.
        const bool server = sdb.con().dialect() == db::Dialect::PostgreSQL;
        if (server) {
            sdb.con().execute(QStringLiteral("insert into UserTable (IdUser, UserName, LoginName, RoleOrUser) values "
                                             "(31, '审核员', 'shy', 'U'), (32, '仓管', 'cg', 'U')"));
            sdb.con().execute(QStringLiteral("insert into UserPowerTable (IdUser, Modulo, ObjName) values (31, 'Tavrel', 'N210')"));
        }
        fillCustomer(*q, QStringLiteral("CS0010"), QStringLiteral("待审客户"));
        q->setValue(QStringLiteral("fstrCustomerContactName"), QStringLiteral("李四"));
        QVERIFY(partners::PostPartner(*q));
        if (!server) {
            QVERIFY(one(sdb.con(), QStringLiteral("select MSG from UCLog")).contains(QStringLiteral("待审客户")));
            return;
        }
        QCOMPARE(one(sdb.con(), QStringLiteral("select count(*) from UCLog where MSG like '%待审客户%'")), QStringLiteral("0"));
        QCOMPARE(one(sdb.con(), QStringLiteral("select string_agg(fstrOwnerID || ':' || fstr5 || ':' || fstrContent, ',') "
                                               "from Base_SendMsgMaster")),
                 QStringLiteral("31:0:待审客户(录入员)"));
        QCOMPARE(one(sdb.con(), QStringLiteral("select fstrSendUserID || '|' || fstrSendUser || '|' || fstr1 from Base_SendDataDetail")),
                 QStringLiteral("CS0010|待审客户|李四"));
    }

    // Another workstation takes the drawn code before the insert: the post retries once with the
    // next serial. At the end of the range the post is refused and nothing is written.
    void collisionAndFullRange_data() { testsupport::addEngineRows(); }
    void collisionAndFullRange()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        addCategories(sdb.con());
        addCustomer(sdb.con(), QStringLiteral("KH0001"));
        std::unique_ptr<db::Connection> other;
        if (sdb.con().dialect() == db::Dialect::PostgreSQL) {
            other = std::make_unique<db::Connection>();
            QVERIFY(other->open(sdb.settings()));
        }
        int drawn = 0;
        partners::SetCodeDrawnHook([&](const QString &code) {
            if (drawn++ == 0)
                addCustomer(other ? *other : sdb.con(), code, QStringLiteral("别人的"));
        });
        ScriptedDialogService dialogs;
        auto q = customers(sdb.con());
        fillCustomer(*q, QStringLiteral("KH0001"));
        QVERIFY(partners::PostPartner(*q));
        QCOMPARE(drawn, 2);
        QCOMPARE(q->value(QStringLiteral("fstrCustomerID")).toString(), QStringLiteral("KH0003"));
        QCOMPARE(one(sdb.con(), QStringLiteral("select fstrCustomerName from Customer where fstrCustomerID = 'KH0003'")),
                 QStringLiteral("新客户"));
        if (other)
            QCOMPARE(one(sdb.con(), QStringLiteral("select fstrCustomerName from Customer where fstrCustomerID = 'KH0002'")),
                     QStringLiteral("别人的"));
        partners::SetCodeDrawnHook({});

        addCustomer(sdb.con(), QStringLiteral("KH9999"));
        fillCustomer(*q, QStringLiteral("KH0001"), QStringLiteral("满了"));
        QVERIFY(!partners::PostPartner(*q));
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message),
                 QStringList{partners::CodeRangeFullMessage(QStringLiteral("KH"))});
        QCOMPARE(one(sdb.con(), QStringLiteral("select count(*) from Customer where fstrCustomerName = '满了'")),
                 QStringLiteral("0"));
    }

    // A failure while the new code is drawn keeps the code the row was given: the save goes on
    // (a category table that cannot be read stands for any such failure).
    void renumberFailureKeepsCode_data() { testsupport::addEngineRows(); }
    void renumberFailureKeepsCode()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        addCategories(sdb.con());
        addCustomer(sdb.con(), QStringLiteral("KH0041"));
        ScriptedDialogService dialogs;
        auto q = customers(sdb.con());
        sdb.con().execute(QStringLiteral("alter table customersort rename to customersort_away"));
        fillCustomer(*q, QStringLiteral("KH0007"));
        bool posted = false;
        try {
            posted = partners::PostPartner(*q);
        } catch (const db::DbError &e) {
            QFAIL(qPrintable(e.message()));
        }
        QVERIFY(posted);
        QCOMPARE(q->value(QStringLiteral("fstrCustomerID")).toString(), QStringLiteral("KH0007"));
        QCOMPARE(one(sdb.con(), QStringLiteral("select fstrCustomerName from Customer where fstrCustomerID = 'KH0007'")),
                 QStringLiteral("新客户"));
        QVERIFY(dialogs.texts(ScriptedDialogService::Kind::Message).isEmpty());
    }

    // Category codes are unique.
    void categoryCodesUnique_data() { testsupport::addEngineRows(); }
    void categoryCodesUnique()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        addCategories(sdb.con());
        QVERIFY_THROWS_EXCEPTION(db::DbError, sdb.con().execute(QStringLiteral(
            "insert into customersort (CustomerSortID, CustomerSortName, CustomerSortDh) values ('03', '重复', 'KH')")));
        QVERIFY_THROWS_EXCEPTION(db::DbError, sdb.con().execute(QStringLiteral(
            "insert into supplysort (SupplySortID, SupplySortName, SupplySortDh) values ('03', '重复', 'ZZ')")));
    }

    // Delete: refused while in use with the usage message, kept on "no", else the partner goes
    // with its child rows and a log row.
    void deletes_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<bool>("inUse");
        QTest::addColumn<bool>("answer");
        for (int d : {int(db::Dialect::SQLite), int(db::Dialect::PostgreSQL)}) {
            const char *e = d == int(db::Dialect::SQLite) ? "sqlite" : "postgres";
            QTest::addRow("%s/in use", e) << d << true << true;
            QTest::addRow("%s/answered no", e) << d << false << false;
            QTest::addRow("%s/deleted", e) << d << false << true;
        }
    }
    void deletes()
    {
        // Checks what its saves leave once committed: a database of its own.
        testsupport::ownScratchDbForNextRow();
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        QFETCH(bool, inUse);
        QFETCH(bool, answer);
        UseConnection use(sdb.con());
        QStringList log;
        SetOperationLogWriter([&](const QString &t) { log << t; });
        addCategories(sdb.con());
        addCustomer(sdb.con(), QStringLiteral("KH0001"), QStringLiteral("华印"));
        auto &con = sdb.con();
        con.execute(QStringLiteral("insert into LinkManInfo (fstrCustomerID, fintOrder, FstrLMName) values ('KH0001', 1, '王')"));
        con.execute(QStringLiteral("insert into CustomerAddressInfo (fstrCustomerID, fintOrder, FstrAddressName) "
                                   "values ('KH0001', 1, '厂')"));
        if (inUse)
            con.execute(QStringLiteral("insert into CustomerInit (fstrcustomerid, fdblqmsl, fdblqmykp) values ('KH0001', 5, 0)"));
        ScriptedDialogService dialogs;
        if (!inUse)
            dialogs.answerYesNo(answer);
        auto q = customers(con);
        QVERIFY(q->locate(QStringLiteral("fstrCustomerID"), QStringLiteral("KH0001")));
        const bool deleted = partners::DeletePartner(*q);
        SetOperationLogWriter({});
        QCOMPARE(deleted, !inUse && answer);
        const QString left = deleted ? QStringLiteral("0") : QStringLiteral("1");
        QCOMPARE(one(con, QStringLiteral("select count(*) from Customer")), left);
        QCOMPARE(one(con, QStringLiteral("select count(*) from LinkManInfo")), left);
        QCOMPARE(one(con, QStringLiteral("select count(*) from CustomerAddressInfo")), left);
        QCOMPARE(log, deleted ? QStringList{QStringLiteral("删除客户：华印")} : QStringList{});
        if (inUse)
            QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message),
                     QStringList{QStringLiteral("客户已被系统调用,详情:期初应收款中金额不为零")});
        QCOMPARE(dialogs.pending(), 0);
    }

    void supplierDelete_data() { testsupport::addEngineRows(); }
    void supplierDelete()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        auto &con = sdb.con();
        QStringList log;
        SetOperationLogWriter([&](const QString &t) { log << t; });
        con.execute(QStringLiteral("insert into Supply (fstrSupplyID, fstrSupplyParentID, fstrSupplyName) "
                                   "values ('ZZ0001', '01', '纸业'), ('ZZ0002', '01', '别家')"));
        for (const char *t : {"SupplyLMInfo", "SupplyAddressInfo"})
            con.execute(QStringLiteral("insert into %1 (fstrSupplyID, fintOrder) values ('ZZ0001', 1), ('ZZ0002', 1)")
                            .arg(QLatin1String(t)));
        con.execute(QStringLiteral("insert into ProductSupply (fstrproductid, fstrSupplyid) values ('P1', 'ZZ0001')"));
        ScriptedDialogService dialogs;
        dialogs.answerYesNo(true);
        auto q = suppliers(con);
        QVERIFY(q->locate(QStringLiteral("fstrSupplyID"), QStringLiteral("ZZ0001")));
        QVERIFY(partners::DeletePartner(*q));
        SetOperationLogWriter({});
        QCOMPARE(log, QStringList{QStringLiteral("删除供应商：纸业")});
        for (const char *t : {"Supply", "SupplyLMInfo", "SupplyAddressInfo"})
            QCOMPARE(one(con, QStringLiteral("select count(*) from %1").arg(QLatin1String(t))), QStringLiteral("1"));
        QCOMPARE(one(con, QStringLiteral("select count(*) from ProductSupply")), QStringLiteral("0"));
    }

    // Quotes in every text field of a customer and a supplier are saved and read back unchanged.
    void quotesRoundTrip_data() { testsupport::addEngineRows(); }
    void quotesRoundTrip()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        addCategories(sdb.con());
        ScriptedDialogService dialogs;
        for (auto *ds : {customers(sdb.con()).release(), suppliers(sdb.con()).release()}) {
            std::unique_ptr<db::Query> owner(ds);
            const bool customer = ds->findField(QStringLiteral("fstrCustomerID")) != nullptr;
            const QString key = customer ? QStringLiteral("fstrCustomerID") : QStringLiteral("fstrSupplyID");
            ds->insert();
            QStringList texts;
            for (int i = 0; i < ds->fieldCount(); ++i) {
                auto *f = ds->field(i);
                if (f->type() != QMetaType::QString || f->name().compare(key, Qt::CaseInsensitive) == 0
                    || f->name().endsWith(QLatin1String("ParentID"), Qt::CaseInsensitive))
                    continue;
                f->setValue(QStringLiteral("O'Neil \"%1\" '; --").arg(i));
                texts << f->name();
            }
            QVERIFY(texts.size() > 20);
            ds->setValue(key, customer ? QStringLiteral("KH0001") : QStringLiteral("ZZ0001"));
            QVERIFY2(partners::PostPartner(*ds), qPrintable(dialogs.texts(ScriptedDialogService::Kind::Message).join(u'|')));
            const QString id = ds->value(key).toString();
            ds->close();
            ds->open();
            QVERIFY(ds->locate(key, id));
            for (const auto &name : texts) {
                const int i = ds->findField(name)->index();
                QCOMPARE(ds->value(name).toString(), QStringLiteral("O'Neil \"%1\" '; --").arg(i));
            }
        }
    }

    // A user who sees some customers only: the new customer becomes visible to the user and its
    // salesman; a rename follows into the visibility rows.
    void visibilityAndRename_data() { testsupport::addEngineRows(); }
    void visibilityAndRename()
    {
        // Checks what its saves leave once committed: a database of its own.
        testsupport::ownScratchDbForNextRow();
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        auto &con = sdb.con();
        addCategories(con);
        addCustomer(con, QStringLiteral("KH0001"), QStringLiteral("看不见"));
        con.execute(QStringLiteral("insert into UserTable (IdUser, UserName) values (7, '录入员'), (8, '张三')"));
        IsSuperUser = false;
        CustomerFilterOn = true;
        BuildCustomerFilter();
        QVERIFY(CustomerFilterIds.isEmpty());
        ScriptedDialogService dialogs;
        auto q = customers(con);
        fillCustomer(*q, QStringLiteral("KH0001"), QStringLiteral("新的"));
        QVERIFY(partners::PostPartner(*q));
        QCOMPARE(CustomerFilterIds, QStringList{QStringLiteral("KH0002")});
        QCOMPARE(one(con, QStringLiteral("select count(*) from CustomerPower where fstrCPID = 'KH0002' "
                                         "and fstrCPName = '新的' and fstrUserid in ('7', '8')")),
                 QStringLiteral("2"));
        QVariantMap p;
        const QString cond = CustomerFilterCondition(QStringLiteral("fstrCustomerID"), p);
        QCOMPARE(one(con, QStringLiteral("select count(*) from Customer where 1 = 1") + cond, p), QStringLiteral("1"));

        q->edit();
        q->setValue(QStringLiteral("fstrCustomerName"), QStringLiteral(" 改名 "));
        QVERIFY(partners::PostPartner(*q));
        QCOMPARE(one(con, QStringLiteral("select count(*) from CustomerPower where fstrCPName = '改名'")),
                 QStringLiteral("2"));
    }
};

TAVREL_TEST(PostingRulesTest);
#include "PostingRulesTest.moc"
