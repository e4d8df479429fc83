// A party's code typed into the party box of a new bill and left with Tab stays, in every
// registered document window of both editions, whatever the window was showing before: a window
// opened on no bill, a second new bill after one was given up, and a new bill after a copy-from
// list was looked at and closed. The code is one the user may choose (the first of its kind).
#include "core/CustomerFilter.h"
#include "core/LoginContext.h"
#include "core/MasterDetailDataSet.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "login/DataModule.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DbEdit.h"
#include "tests/road/DemoProgram.h"
#include "tests/road/RoadFixture.h"
#include "tests/road/WindowSweep.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QToolButton>

using namespace road;

namespace {

// The party kind the box chooses on the new bill: the bill's own party kind (a receipt's payer),
// else the kind the box takes.
QString partyKind(const TVazozodarir_OperationDocuFrm &doc, const widgets::DbEdit &box)
{
    const db::DataSet &m = *const_cast<TVazozodarir_OperationDocuFrm &>(doc).master();
    if (m.findField(QStringLiteral("fstrBillType"))) {
        const QString k = m.value(QStringLiteral("fstrBillType")).toString().trimmed();
        if (!k.isEmpty())
            return k;
    }
    return box.property("typedCodeWho").toString();
}

QString firstCode(const QString &kind)
{
    const QString sql = kind == QStringLiteral("客户")     ? QStringLiteral("select min(fstrCustomerID) from Customer")
                        : kind == QStringLiteral("员工")   ? QStringLiteral("select min(fstrClerkID) from ClerkInfo")
                                                          : QStringLiteral("select min(fstrSupplyID) from Supply");
    return scalar(DM->CON, sql).toString().trimmed();
}

// The window on no bill, as the menu opens it.
void startOnNoBill(TVazozodarir_OperationDocuFrm &doc)
{
    if (doc.master()->isEditing())
        doc.master()->cancel();
    doc.hide();
    doc.OpenBill(QString());
    doc.show();
    QApplication::processEvents();
}

// What the clerk is told, and the lists he is shown and closes again, as he sees them.
class LookingDialogs : public SweepDialogs
{
public:
    int execModal(QWidget *window) override
    {
        if (window) {
            window->show();
            QApplication::processEvents();
            window->hide();
            QApplication::processEvents();
        }
        return SweepDialogs::execModal(window);
    }
};

// A copy-from list looked at and closed, as a clerk glances at it before typing the party.
void lookAtCopyFrom(TVazozodarir_OperationDocuFrm &doc)
{
    for (QAction *a : doc.CopyFrmPop->actions())
        if (!a->isSeparator() && !a->menu() && a->isVisible() && clickMenuItem(doc.CopyFromBtn, a))
            break;
    if (doc.CopyFrmPop->isVisible())
        doc.CopyFrmPop->hide();
    QApplication::processEvents();
}

} // namespace

class PartyBoxTypedCodeTest : public QObject
{
    Q_OBJECT
    DemoProgramKeeper m_programs;

private slots:
    void cleanupTestCase() { m_programs.reset(); }

    void typedPartyCodeStays_data() { AddEditionRows(); }
    void typedPartyCodeStays()
    {
        QFETCH(int, dialect);
        DemoProgram *p = m_programs.get(db::Dialect(dialect));
        QVERIFY2(p->error.isEmpty(), qPrintable(p->error));
        const QString noNewBill = QStringLiteral("no new bill to type into");
        const QString offFace = QStringLiteral("not on a new bill's face");
        int documents = 0, boxes = 0, checked = 0, roads = 0;
        QStringList skipped, failures;
        for (const QString &name : RegisteredWindows()) {
            if (RegisteredWindowKind(name) != WindowKind::Document)
                continue;
            auto *doc = qobject_cast<TVazozodarir_OperationDocuFrm *>(EnsureRegisteredWindow(name));
            if (!doc)
                continue;
            ++documents;
            QList<widgets::DbEdit *> found;
            for (widgets::DbEdit *box : doc->findChildren<widgets::DbEdit *>())
                if (box->property("typedCodeRoad").toBool())
                    found << box;
            for (widgets::DbEdit *box : found) {
                ++boxes;
                const QString member = name + u'.' + box->objectName();
                bool whole = true, reached = false;
                // Three ways a clerk comes to the new bill.
                for (int way = 0; way < 3 && whole; ++way) {
                    LookingDialogs dlg;
                    startOnNoBill(*doc);
                    if (way == 2)
                        lookAtCopyFrom(*doc);
                    if (!newBill(*doc)) {
                        skipped << member + QStringLiteral(": ") + noNewBill;
                        break;
                    }
                    if (!box->isVisible() || !box->isEnabled() || box->isReadOnly()) {
                        skipped << member + QStringLiteral(": ") + offFace;
                        break;
                    }
                    const QString kind = partyKind(*doc, *box);
                    const QString code = firstCode(kind);
                    QVERIFY2(!code.isEmpty(), qPrintable(member + QStringLiteral(": the demo has no ") + kind));
                    typeInto(box, code);
                    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Tab);
                    QApplication::processEvents();
                    ++roads;
                    reached = true;
                    const QString held = doc->master()->value(box->dataField()).toString().trimmed();
                    if (held != code || box->text().trimmed() != code) {
                        static const char *const ways[] = {"opened on no bill", "a second new bill", "after a copy-from list"};
                        failures << member + QStringLiteral(" (") + QLatin1String(ways[way]) + QStringLiteral("): typed ") + kind + u' '
                                        + code + QStringLiteral(", the bill holds \"") + held + QStringLiteral("\", the box shows \"")
                                        + box->text() + QStringLiteral("\"; said: ") + dlg.shown.join(u'|');
                        whole = false;
                    }
                    // A second new bill comes after this one was given up.
                    if (way == 0 && doc->master()->isEditing()) {
                        doc->master()->cancel();
                        QApplication::processEvents();
                    }
                }
                if (reached && whole)
                    ++checked;
                if (doc->master()->isEditing())
                    doc->master()->cancel();
            }
            doc->hide();
        }
        qInfo("%d document windows, %d party boxes: %d kept the typed code on every way to a new bill (%d roads typed), %d skipped: %s",
              documents, boxes, checked, roads, int(skipped.size()), qPrintable(skipped.join(QStringLiteral("; "))));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        for (const QString &s : skipped)
            QVERIFY2(s.contains(QStringLiteral(": ") + noNewBill) || s.contains(QStringLiteral(": ") + offFace), qPrintable(s));
        QCOMPARE(checked + int(skipped.size()), boxes);
        QVERIFY2(checked > 0, "no party box typed into");
    }
};

TAVREL_TEST(PartyBoxTypedCodeTest);
#include "PartyBoxTypedCodeTest.moc"
