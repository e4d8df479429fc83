// Every save and delete an administrator makes writes one line of the operation log once it is
// stored: over every entry of each edition's administration menu (the full edition's 期初设置 with
// 系统设置, 系统初始化 and 审核流程; the simple edition's system menu) and 报表设计 beside it (the
// full edition's layout designer, the simple edition's layout list), on the demo company. Each
// window is opened through its entry, as the administrator opens it, a change is typed and saved
// (and, where the window deletes, deleted again), and the log is read on a second session: one
// committed line for each, saying what changed. An entry the test does not drive is listed with
// why; every entry found is one or the other.
#include "core/CommonSql.h"
#include "core/MainWindowService.h"
#include "core/MasterDetailDataSet.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "core/Syst_SystemSetUnt.h"
#include "finance/Syst_Openings.h"
#include "finance/Syst_Openings_Rules.h"
#include "login/DataModule.h"
#include "login/SimpleData.h"
#include "masterdata/BaseData_Staff.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/report/ReportDesigner.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbCheckBox.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbNumberEdit.h"
#include "platform/widgets/GridColumn.h"
#include "printing/Choice_ReportUnt.h"
#include "shell/MainUnt.h"
#include "shell/UserDefine_CheckModelUnt.h"
#include "simple/Choice_EditReportUnt.h"
#include "simple/SimArtwork.h"
#include "simple/SimMainUnt.h"
#include "tests/road/DemoProgram.h"
#include "tests/road/RoadFixture.h"
#include "tests/road/WindowSweep.h"
#include "tests/support/AuditRoadFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

using namespace road;

namespace {

// Entries of an edition's menu the test does not drive, with why.
QHash<QString, QString> notDriven(bool simple)
{
    QHash<QString, QString> h{
        {QStringLiteral("Base_YhglAct"), QStringLiteral("users and roles: login.UserAdminTest reads their log lines")},
        {QStringLiteral("Base_MmxgAct"), QStringLiteral("the password: login.UserAdminTest reads its log line")},
        {QStringLiteral("Base_BackupAct"), QStringLiteral("writes a file and changes no record")},
        {QStringLiteral("Base_OpLogAct"), QStringLiteral("reads the log")},
    };
    if (simple) {
        h.insert(QStringLiteral("Base_SaleManQxAct"), QStringLiteral("customer rights: hidden and without a window in this edition"));
        h.insert(QStringLiteral("Base_BackAct"), QStringLiteral("puts a backup file in the database's place, the log with it"));
    } else {
        h.insert(QStringLiteral("Base_SaleManQxAct"), QStringLiteral("customer rights: masterdata's customer-rights test reads their log lines"));
        h.insert(QStringLiteral("Base_SendMsgAct"), QStringLiteral("a message to other users, no setting of the company"));
        h.insert(QStringLiteral("Base_Rpt_MsgListAct"), QStringLiteral("the user's own messages, no setting of the company"));
    }
    return h;
}

// The print-layout chooser's commands (its buttons and its list's menu), each a member of its own:
// the chooser opens from a bill's 打印, not from the administration menu.
const QString kChooser = QStringLiteral("TChoice_ReportFrm.");

// Commands of the chooser that change no layout, with why.
QHash<QString, QString> chooserNotDriven()
{
    return {
        {kChooser + QStringLiteral("ExitBtn"), QStringLiteral("退出 closes the chooser or its name panel")},
        {kChooser + QStringLiteral("CountCancelBtn"), QStringLiteral("取消 gives up the name typed")},
        {kChooser + QStringLiteral("SpeedButton3"), QStringLiteral("保存 of the name panel: the save of 添加 and 修改报表名, driven with them")},
    };
}

// The list's context menu over the row showing `name`, the row chosen first; the menu shown.
bool layoutMenuOn(TChoice_ReportFrm *f, const QString &name)
{
    for (int r = 0; r < f->rowCount(); ++r) {
        if (f->rowName(r).trimmed() != name)
            continue;
        f->PopupMenu1->hide();
        QTableWidget *g = f->Report_GridEh;
        const QPoint at = g->visualItemRect(g->item(r, 0)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
        QContextMenuEvent ev(QContextMenuEvent::Mouse, at, g->viewport()->mapToGlobal(at));
        QApplication::sendEvent(g->viewport(), &ev);
        return f->currentRow() == r && f->PopupMenu1->isVisible();
    }
    return false;
}

// Clicks the item of the chooser's list menu as it is shown; an item not offered is said.
void clickLayoutItem(TChoice_ReportFrm *f, QAction *item, QStringList &said)
{
    if (!item->isVisible() || !item->isEnabled()) {
        said << QStringLiteral("(menu offers no %1)").arg(item->text());
        f->PopupMenu1->hide();
        return;
    }
    QTest::mouseClick(f->PopupMenu1, Qt::LeftButton, {}, f->PopupMenu1->actionGeometry(item).center());
    // the menu closed and the window it lay over active again, as before the next key
    QTest::qWait(50);
}

// The function action a menu entry stands for: the action itself, or the one of the same caption
// that the entry mirrors.
QString actionNameOf(QAction *entry, QObject *functions)
{
    const auto actions = functions->findChildren<QAction *>(Qt::FindDirectChildrenOnly);
    for (QAction *a : actions)
        if (a == entry)
            return a->objectName();
    for (QAction *a : actions)
        if (a->text() == entry->text())
            return a->objectName();
    return entry->objectName();
}

// Questions answered yes (the saves go on), messages kept, each modal window given to the driver
// of its class.
class AdminDialogs : public DialogService
{
public:
    AdminDialogs() { m_previous = DialogService::install(this); }
    ~AdminDialogs() override { DialogService::install(m_previous); }
    void showMessage(const QString &text) override { shown << text; }
    bool askYesNo(const QString &text) override
    {
        shown << text;
        return true;
    }
    int askYesNoCancel(const QString &text) override
    {
        shown << text;
        return AnswerYes;
    }
    void showError(const QString &text, const QString &) override { shown << text; }
    void showInformation(const QString &text, const QString &) override { shown << text; }
    void showPlainMessage(const QString &text, const QString &) override { shown << text; }
    int execModal(QWidget *window) override
    {
        const QString cls = QString::fromLatin1(window->metaObject()->className());
        opened << cls;
        if (auto it = drivers.find(cls); it != drivers.end()) {
            testsupport::activate(window);
            it.value()(window);
        }
        window->close();
        return 0;
    }
    QHash<QString, std::function<void(QWidget *)>> drivers;
    QStringList shown, opened;

private:
    DialogService *m_previous = nullptr;
};

// Types the text over what the edit held and leaves it by Tab, as a person does.
void typeAndLeave(QWidget *edit, const QString &text)
{
    typeInto(edit, text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

// The first editable visible column of the grid bound to a number.
QString firstFigureColumn(widgets::DataGrid *g)
{
    for (int c = 0; c < g->columnCount(); ++c) {
        widgets::GridColumn *col = g->column(c);
        const QString f = col->fieldName();
        if (col->isVisible() && !col->isReadOnly() && g->dataSet()->fieldByName(f)
            && g->dataSet()->fieldByName(f)->type() == QMetaType::Double)
            return f;
    }
    return {};
}

} // namespace

class AdminChangesLoggedTest : public QObject
{
    Q_OBJECT
    DemoProgramKeeper m_programs{true};

private slots:
    void cleanupTestCase() { m_programs.reset(); }

    void everyAdministratorChangeIsLogged_data() { AddEditionRows(); }
    void everyAdministratorChangeIsLogged()
    {
        QFETCH(int, dialect);
        const bool simple = db::Dialect(dialect) != db::Dialect::PostgreSQL;
        if (!simple && !testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        DemoProgram *program = m_programs.get(db::Dialect(dialect));
        QVERIFY2(program->error.isEmpty(), qPrintable(program->error));
        // As the program's start does.
        InstallSimpleOperationLog();
        const auto restoreLog = qScopeGuard([] { SetOperationLogWriter({}); });
        // The log is read on a session of its own: the full edition's database, the simple
        // edition's file in its folder.
        db::ConnectionSettings readerSettings = program->sdb->settings();
        if (simple)
            readerSettings.database = TDM::simpleDatabasePath(program->folder.path());
        db::Connection reader;
        QVERIFY(reader.open(readerSettings));
        auto lastLine = [&reader] {
            auto r = reader.exec(QStringLiteral("select coalesce(max(fintID), 0) from UCLog"));
            return r.next() ? r.value(0).toLongLong() : 0;
        };
        auto linesAfter = [&reader](qint64 id) {
            QStringList out;
            for (auto r = reader.exec(QStringLiteral("select MSG from UCLog where fintID > :i order by fintID"), {{QStringLiteral("i"), id}});
                 r.next();)
                out << r.value(0).toString();
            return out;
        };

        // The members: every entry of the administration menu and its groups, hidden ones too
        // (a hidden entry still opens its window elsewhere), each by the action it stands for,
        // and 报表设计 beside the menu.
        TMainFrm *main = program->full.get();
        QMenu *adminMenu = simple ? program->simple->jcPop : main->jcPop;
        QObject *functions = simple ? program->simple->ActionList1 : main->ActionList1;
        QStringList members;
        std::function<void(QMenu *)> collect = [&](QMenu *menu) {
            for (QAction *a : menu->actions()) {
                if (a->isSeparator())
                    continue;
                if (a->menu())
                    collect(a->menu());
                else
                    members << actionNameOf(a, functions);
            }
        };
        collect(adminMenu);
        members << QStringLiteral("Base_ReportDesignAct");
        // The chooser's commands: the items of its list's menu and its buttons.
        TChoice_ReportFrm *chooser = EnsureReportChoice();
        for (QAction *a : chooser->PopupMenu1->actions())
            if (!a->isSeparator())
                members << kChooser + a->objectName();
        for (QPushButton *b : chooser->findChildren<QPushButton *>())
            members << kChooser + b->objectName();
        QHash<QString, QString> listed = notDriven(simple);
        listed.insert(chooserNotDriven());

        AdminDialogs dialogs;
        struct Step
        {
            QString what;     // the change, for the failure message
            QString expected; // the log line's beginning
            std::function<void()> act;
        };
        QHash<QString, QList<Step>> steps;
        const QString year = QString::number(QDate::currentDate().year() + 3);

        // 公司信息: a changed address saved.
        dialogs.drivers.insert(QStringLiteral("TBaseData_CorpInfoFrm"), [](QWidget *w) {
            auto *f = static_cast<TBaseData_CorpInfoFrm *>(w);
            typeAndLeave(f->AddressEdt, QStringLiteral("一号"));
            QTest::mouseClick(f->UpdateBtn->isVisible() ? f->UpdateBtn : f->OkBtn, Qt::LeftButton);
        });
        steps[QStringLiteral("Base_CompanyInfoAct")] << Step{QStringLiteral("address saved"), QStringLiteral("修改公司信息"),
                                                           [] { ExecuteMainAction(QStringLiteral("Base_CompanyInfoAct")); }};
        // 系统设定: an option ticked and saved; a later year's periods made and saved.
        int sysStep = 0;
        dialogs.drivers.insert(QStringLiteral("TSyst_SystemSetFrm"), [&sysStep, year](QWidget *w) {
            auto *f = static_cast<TSyst_SystemSetFrm *>(w);
            if (sysStep == 0) {
                // 库存不足限制领料 where the edition has it, else its first ticked option.
                QString key = QStringLiteral("YbszCbm4");
                if (!f->optionControl(key))
                    for (const SystemOptionDef &d : SystemOptions(Edition::Simple))
                        if (d.kind == 'c') {
                            key = d.key;
                            break;
                        }
                auto *box = qobject_cast<QCheckBox *>(f->optionControl(key));
                if (!box)
                    return;
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
                QTest::mouseClick(f->SaveBtn, Qt::LeftButton);
            } else {
                for (int i = 0; i < f->PageControl1->count(); ++i)
                    if (f->PageControl1->widget(i)->isAncestorOf(f->KjqjGrd))
                        QTest::mouseClick(f->PageControl1->tabBar(), Qt::LeftButton, {}, f->PageControl1->tabBar()->tabRect(i).center());
                f->YearEdt->selectAll();
                QTest::keyClicks(f->YearEdt, year);
                QTest::keyClick(f->YearEdt, Qt::Key_Return);
                QTest::mouseClick(f->CreateBtn, Qt::LeftButton);
                QTest::mouseClick(f->PeriodSaveBtn, Qt::LeftButton);
            }
        });
        steps[QStringLiteral("Base_SysSetAct")] << Step{QStringLiteral("option saved"), QStringLiteral("修改系统选项："),
                                                      [&sysStep] {
                                                          sysStep = 0;
                                                          ExecuteMainAction(QStringLiteral("Base_SysSetAct"));
                                                      }};
        // The simple edition keeps no account periods, nor openings nor an approval flow: their
        // steps are the full edition's.
        if (!simple)
            steps[QStringLiteral("Base_SysSetAct")] << Step{QStringLiteral("periods saved"), QStringLiteral("保存会计期间：") + year,
                                                          [&sysStep] {
                                                              sysStep = 1;
                                                              ExecuteMainAction(QStringLiteral("Base_SysSetAct"));
                                                          }};
        // The openings: a figure typed on the first row and the row left. The demo company has
        // set its customers' and suppliers' openings (the grid read-only, 设定 off), so this
        // test's copy of it is taken back to before the setting, as a new company stands, for the
        // saves to be typed; an entry still found set is a fault, not a pass.
        if (!simple)
            testsupport::executeOnAuditRoad(program->sdb->con(), QStringLiteral("update AccountPeriod set fbitIsYSK = 0, fbitIsYFK = 0"));
        QStringList settled;
        auto openings = [&](const QString &action, const QString &cls, const QString &grid, const QString &expected) {
            dialogs.drivers.insert(cls, [grid, action, &settled](QWidget *w) {
                auto *g = w->findChild<widgets::DataGrid *>(grid);
                if (g && g->isReadOnly()) {
                    settled << action;
                    return;
                }
                const QString field = g ? firstFigureColumn(g) : QString();
                if (field.isEmpty() || g->dataSet()->recordCount() < 2)
                    return;
                testsupport::typeIntoCell(g, 0, field, QStringLiteral("12"), Qt::Key_Down);
            });
            if (!simple)
                steps[action] << Step{QStringLiteral("first row's figure"), expected, [action] { ExecuteMainAction(action); }};
        };
        openings(QStringLiteral("Base_QcYskAct"), QStringLiteral("TSyst_CusOriginallyFrm"), QStringLiteral("DBGridEh1"),
                 QStringLiteral("保存客户期初："));
        openings(QStringLiteral("Base_QcYfkAct"), QStringLiteral("TSyst_SupplierOriginallyFrm"), QStringLiteral("DBGridEh1"),
                 QStringLiteral("保存供应商期初："));
        openings(QStringLiteral("Base_QcCwAct"), QStringLiteral("TSyst_PrimeReceiveAndPayOutFrm"), QStringLiteral("DBGridEh3"),
                 QStringLiteral("保存出纳期初："));
        // Then a bank account's row chosen and deleted through the grid's menu (删除); the fixed
        // accounts (现金, the notes) are never deleted, so the row is one of the others.
        bool cashDelete = false;
        const auto typeCash = dialogs.drivers.value(QStringLiteral("TSyst_PrimeReceiveAndPayOutFrm"));
        dialogs.drivers.insert(QStringLiteral("TSyst_PrimeReceiveAndPayOutFrm"), [&cashDelete, typeCash](QWidget *w) {
            if (!cashDelete)
                return typeCash(w);
            auto *f = static_cast<TSyst_PrimeReceiveAndPayOutFrm *>(w);
            db::DataSet *rows = f->DBGridEh3->dataSet();
            for (int r = 0; r < rows->recordCount(); ++r) {
                if (openings::IsFixedCashAccount(rows->valueAt(r, rows->fieldIndex(QStringLiteral("CwName"))).toString()))
                    continue;
                testsupport::clickCell(f->DBGridEh3, r, QStringLiteral("CwName"));
                const QPoint at(40, 40);
                QContextMenuEvent ev(QContextMenuEvent::Mouse, at, f->DBGridEh3->mapToGlobal(at));
                QApplication::sendEvent(f->DBGridEh3, &ev);
                if (!f->PopupMenu1->isVisible())
                    return;
                QTest::mouseClick(f->PopupMenu1, Qt::LeftButton, {}, f->PopupMenu1->actionGeometry(f->N1).center());
                return;
            }
        });
        if (!simple)
            steps[QStringLiteral("Base_QcCwAct")] << Step{QStringLiteral("bank account deleted"), QStringLiteral("删除出纳期初："), [&cashDelete] {
            cashDelete = true;
            ExecuteMainAction(QStringLiteral("Base_QcCwAct"));
        }};
        // 审核阶段 and 审核模板: a new one typed in its card (增加 in the list) and saved; then the new
        // model opened from its list row and 激活 ticked and saved; then each opened again from its
        // row and deleted (删除, the question answered yes).
        enum class Card { New, Activate, Delete };
        Card phaseStep = Card::New, modelStep = Card::New;
        // The list's row of the record named `name`, double-clicked as the administrator opens it.
        const auto openRow = [](TVazozodarir_BaseDataListFrm *list, const QString &field, const QString &name) {
            db::DataSet *rows = list->DBGridEh1->dataSet();
            for (int r = 0; rows && r < rows->recordCount(); ++r)
                if (rows->valueAt(r, rows->fieldIndex(field)).toString().trimmed() == name) {
                    testsupport::doubleClickCell(list->DBGridEh1, r, field);
                    return;
                }
        };
        dialogs.drivers.insert(QStringLiteral("TUserDefine_CheckPhaseFrm"), [&phaseStep, openRow](QWidget *w) {
            auto *list = static_cast<TVazozodarir_BaseDataListFrm *>(w);
            if (phaseStep == Card::New)
                list->actNew->trigger();
            else
                openRow(list, QStringLiteral("fstrProcessName"), QStringLiteral("复核阶段"));
        });
        dialogs.drivers.insert(QStringLiteral("TUserDefine_CheckPhaseListFrm"), [&phaseStep](QWidget *w) {
            auto *card = static_cast<TUserDefine_CheckPhaseListFrm *>(w);
            if (phaseStep == Card::Delete) {
                QTest::mouseClick(card->DelBtn, Qt::LeftButton);
                return;
            }
            typeAndLeave(card->fstrProcessName, QStringLiteral("复核阶段"));
            typeAndLeave(card->FstrProcessDescribe, QStringLiteral("复核"));
            typeAndLeave(card->FdblNeedPeople, QStringLiteral("1"));
            QTest::mouseClick(card->SaveBtn, Qt::LeftButton);
        });
        const auto phase = [&phaseStep](Card step) {
            return [&phaseStep, step] {
                phaseStep = step;
                ExecuteMainAction(QStringLiteral("Base_Rpt_ShjdAct"));
            };
        };
        if (!simple)
            steps[QStringLiteral("Base_Rpt_ShjdAct")] << Step{QStringLiteral("new phase"), QStringLiteral("保存审核阶段："), phase(Card::New)}
                                                  << Step{QStringLiteral("phase deleted"), QStringLiteral("删除审核阶段："),
                                                          phase(Card::Delete)};
        dialogs.drivers.insert(QStringLiteral("TUserDefine_CheckModelListFrm"), [&modelStep, openRow](QWidget *w) {
            auto *list = static_cast<TVazozodarir_BaseDataListFrm *>(w);
            if (modelStep == Card::New)
                list->actNew->trigger();
            else
                openRow(list, QStringLiteral("fstrMBName"), QStringLiteral("复核模板"));
        });
        dialogs.drivers.insert(QStringLiteral("TUserDefine_CheckModelFrm"), [&modelStep](QWidget *w) {
            auto *card = static_cast<TUserDefine_CheckModelFrm *>(w);
            if (modelStep == Card::Delete) {
                QTest::mouseClick(card->DelBtn, Qt::LeftButton);
                return;
            }
            if (modelStep == Card::Activate) {
                QTest::mouseClick(card->FbitJiHuo, Qt::LeftButton, {}, QPoint(6, card->FbitJiHuo->height() / 2));
                QTest::mouseClick(card->SaveBtn, Qt::LeftButton);
                return;
            }
            typeAndLeave(card->fstrMBName, QStringLiteral("复核模板"));
            QTest::mouseClick(card->PageControl1->tabBar(), Qt::LeftButton, {}, card->PageControl1->tabBar()->tabRect(1).center());
            QTest::mouseClick(card->KindBoxes[4], Qt::LeftButton, {}, QPoint(8, card->KindBoxes[4]->height() / 2));
            QTest::mouseClick(card->SaveBtn, Qt::LeftButton);
        });
        const auto model = [&modelStep](Card step) {
            return [&modelStep, step] {
                modelStep = step;
                ExecuteMainAction(QStringLiteral("Base_Rpt_ShmbAct"));
            };
        };
        if (!simple)
            steps[QStringLiteral("Base_Rpt_ShmbAct")] << Step{QStringLiteral("new model"), QStringLiteral("保存审核模板："), model(Card::New)}
                                                  << Step{QStringLiteral("model activated"), QStringLiteral("激活审核模板："),
                                                          model(Card::Activate)}
                                                  << Step{QStringLiteral("model deleted"), QStringLiteral("删除审核模板："),
                                                          model(Card::Delete)};
        // 报表设计: a text added to the delivery note's layout and saved.
        dialogs.drivers.insert(QStringLiteral("rpt::TReportDesignerFrm"), [](QWidget *w) {
            auto *d = static_cast<rpt::TReportDesignerFrm *>(w);
            d->addObject(rpt::ObjectType::Text, rpt::BandType::ReportSummary);
            d->TextEdt->setFocus();
            testsupport::typeKeys(QStringLiteral("客户签字"));
            d->save();
        });
        // The simple edition's 报表设计 is the layout list: the delivery note's layout double-clicked
        // opens the designer, whose save stores it as the print-template chooser does.
        dialogs.drivers.insert(QStringLiteral("TChoice_EditReportFrm"), [](QWidget *w) {
            auto *list = static_cast<TChoice_EditReportFrm *>(w);
            db::DataSet *rows = list->ReportQry;
            for (int r = 0; rows && r < rows->recordCount(); ++r)
                if (rows->valueAt(r, rows->fieldIndex(QStringLiteral("fstrFileName"))).toString().trimmed() == QLatin1String("CKD")) {
                    testsupport::doubleClickCell(list->ReportGrd, r, QStringLiteral("fstrRepotrName"));
                    return;
                }
        });
        steps[QStringLiteral("Base_ReportDesignAct")] << Step{QStringLiteral("layout saved"), QStringLiteral("保存报表模板："), [program, main] {
            if (program->simple) {
                QTest::mouseClick(program->simple->Image4, Qt::LeftButton);
                return;
            }
            for (QAction *a : main->BbPop->findChildren<QAction *>())
                if (a->property("templateFile").toString() == QLatin1String("CKD.rmf"))
                    return a->trigger();
        }};

        // The print-layout chooser, opened from 打印 of a stored bill of the first document that
        // prints one: a layout added (添加, its name typed, 保存), renamed from the list's menu,
        // made the default and no longer the default, and deleted (the question answered yes).
        TVazozodarir_OperationDocuFrm *printing = nullptr;
        const auto printCommand = [](TVazozodarir_OperationDocuFrm *doc) {
            return doc->PrintBtn && doc->PrintBtn->isVisible() ? doc->PrintBtn->isEnabled()
                                                                : doc->PrintItm && doc->PrintItm->isEnabled();
        };
        const auto pressPrint = [](TVazozodarir_OperationDocuFrm *doc) {
            testsupport::activate(doc);
            if (doc->PrintBtn && doc->PrintBtn->isVisible())
                QTest::mouseClick(doc->PrintBtn, Qt::LeftButton);
            else
                clickMenuItem(doc->FunBtn, doc->PrintItm);
            QApplication::processEvents();
        };
        // The first whose 打印 opens the chooser (a bill printed straight from its one layout
        // does not).
        for (const QString &name : RegisteredWindows()) {
            if (RegisteredWindowKind(name) != WindowKind::Document)
                continue;
            auto *doc = qobject_cast<TVazozodarir_OperationDocuFrm *>(EnsureRegisteredWindow(name));
            // The demo's latest bill of the kind, as it stands (a bill prints once audited).
            const auto *md = doc ? doc->MasterDetailDataSet1 : nullptr;
            const QString bill = md && !md->KeyField.isEmpty() && !md->MasterTableName.isEmpty()
                                     ? scalar(DM->CON, QStringLiteral("select max(%1) from %2").arg(md->KeyField, md->MasterTableName)).toString()
                                     : QString();
            if (!bill.isEmpty())
                doc->OpenBill(bill);
            if (!bill.isEmpty() && billNo(*doc) == bill && testsupport::activate(doc)) {
                doc->ActionList1Update();
                const qsizetype opened = dialogs.opened.size();
                if (printCommand(doc)) {
                    pressPrint(doc);
                    if (dialogs.opened.mid(opened).contains(QStringLiteral("TChoice_ReportFrm"))) {
                        printing = doc;
                        break;
                    }
                }
            }
            if (doc)
                doc->close();
        }
        QVERIFY2(printing, "no document's 打印 opens the layout chooser");
        enum class Layout { Look, Add, Rename, SetDefault, UnsetDefault, Delete };
        Layout layoutStep = Layout::Look;
        const QString added = QStringLiteral("签收联"), renamed = QStringLiteral("签收联二");
        dialogs.drivers.insert(QStringLiteral("TChoice_ReportFrm"), [&layoutStep, &dialogs, added, renamed](QWidget *w) {
            auto *f = static_cast<TChoice_ReportFrm *>(w);
            switch (layoutStep) {
            case Layout::Look: // the chooser looked at only
                return;
            case Layout::Add:
                QTest::mouseClick(f->SpeedButton1, Qt::LeftButton);
                typeInto(f->RepotrNameEdt, added);
                QTest::mouseClick(f->SpeedButton3, Qt::LeftButton);
                return;
            case Layout::Rename:
                if (!layoutMenuOn(f, added))
                    return;
                clickLayoutItem(f, f->N3, dialogs.shown);
                typeInto(f->RepotrNameEdt, renamed);
                QTest::mouseClick(f->SpeedButton3, Qt::LeftButton);
                return;
            case Layout::SetDefault:
            case Layout::UnsetDefault:
                if (layoutMenuOn(f, renamed))
                    clickLayoutItem(f, f->N1, dialogs.shown);
                else
                {
                    QStringList rows;
                    for (int r = 0; r < f->rowCount(); ++r)
                        rows << f->rowName(r);
                    dialogs.shown << QStringLiteral("(no row %1 with its menu among %2; current %3 menu %4)").arg(renamed, rows.join(u'/')).arg(f->currentRow()).arg(f->PopupMenu1->isVisible());
                }
                return;
            case Layout::Delete:
                if (layoutMenuOn(f, renamed))
                    clickLayoutItem(f, f->N2, dialogs.shown);
                return;
            }
        });
        const auto layout = [&layoutStep, &printing, pressPrint](Layout step) {
            return [&layoutStep, &printing, pressPrint, step] {
                layoutStep = step;
                pressPrint(printing);
            };
        };
        steps[kChooser + QStringLiteral("SpeedButton1")] << Step{QStringLiteral("layout added"), QStringLiteral("添加报表："), layout(Layout::Add)};
        steps[kChooser + QStringLiteral("N3")] << Step{QStringLiteral("layout renamed"), QStringLiteral("报表改名："), layout(Layout::Rename)};
        steps[kChooser + QStringLiteral("N1")] << Step{QStringLiteral("layout made the default"), QStringLiteral("设为默认报表："),
                                                       layout(Layout::SetDefault)}
                                                  << Step{QStringLiteral("layout no longer the default"), QStringLiteral("取消默认报表："),
                                                          layout(Layout::UnsetDefault)};
        steps[kChooser + QStringLiteral("N2")] << Step{QStringLiteral("layout deleted"), QStringLiteral("删除报表："), layout(Layout::Delete)};
        const auto closePrinting = qScopeGuard([&printing] {
            if (printing)
                printing->close();
        });

        int driven = 0, nListed = 0;
        QStringList faults;
        // A reason or a driver kept for an entry the menu no longer holds hides a change of it.
        for (const QString &name : listed.keys())
            if (!members.contains(name))
                faults << name + QStringLiteral(": listed as not driven, but the menu holds no such entry");
        for (const QString &name : steps.keys())
            if (!members.contains(name))
                faults << name + QStringLiteral(": has steps, but the menu holds no such entry");
        // One layout goes through the chooser's commands: added first, deleted last.
        QStringList order = members;
        const QStringList layoutLife{kChooser + QStringLiteral("SpeedButton1"), kChooser + QStringLiteral("N3"),
                                     kChooser + QStringLiteral("N1"), kChooser + QStringLiteral("N2")};
        std::stable_sort(order.begin(), order.end(), [&layoutLife](const QString &a, const QString &b) {
            return layoutLife.indexOf(a) < layoutLife.indexOf(b);
        });
        for (const QString &member : std::as_const(order)) {
            if (listed.contains(member)) {
                ++nListed;
                continue;
            }
            if (!steps.contains(member)) {
                faults << member + QStringLiteral(": no step drives it and none is listed");
                continue;
            }
            ++driven;
            for (const Step &s : steps.value(member)) {
                const qint64 before = lastLine();
                const int said = int(dialogs.shown.size());
                s.act();
                QApplication::processEvents();
                const QStringList lines = linesAfter(before);
                if (settled.contains(member)) {
                    faults << member + QStringLiteral(": its openings stand set, nothing to type");
                    continue;
                }
                if (lines.size() != 1 || !lines.first().startsWith(s.expected))
                    faults << QStringLiteral("%1 (%2): log %3, expected one line \"%4…\"; said %5")
                                  .arg(member, s.what, lines.join(u'|'), s.expected, dialogs.shown.mid(said).join(u'|'));
            }
        }
        qInfo("%lld administration entries found (%d driven, %d listed): %s", qlonglong(members.size()), driven, nListed,
              qPrintable(members.join(QStringLiteral(", "))));
        for (const QString &f : std::as_const(faults))
            qWarning("%s", qPrintable(f));
        // Every entry found is either driven or listed with its reason, none twice.
        QCOMPARE(int(QSet<QString>(members.begin(), members.end()).size()), int(members.size()));
        QCOMPARE(driven + nListed, int(members.size()));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 entries not logged as they should be").arg(faults.size())));
    }
};

TAVREL_TEST(AdminChangesLoggedTest);
#include "AdminChangesLoggedTest.moc"
