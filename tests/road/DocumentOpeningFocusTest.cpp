// Keys a clerk types into a document window the moment it opens, before any click: over every
// document window each program registers, on the demo company in both editions, opened on a new
// bill (as a register's 新增 opens it), on a stored bill still open and on a stored bill no longer
// open. The keys land in a shown box or cell that takes them, or are answered in words; none
// vanishes into a widget nobody sees. Opening says nothing by itself. The sweep says how many
// windows and openings it reached.
#include "core/MasterDetailDataSet.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "login/DataModule.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "tests/road/DemoProgram.h"
#include "tests/road/RoadFixture.h"
#include "tests/road/WindowSweep.h"
#include "tests/support/GridTyping.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <optional>

using namespace road;

namespace {

const QString kNoDocument = QStringLiteral("not a document window (no bill header)");
const QString kTyped = QStringLiteral("12");

// What a widget shows of what was typed into it, or nothing for one that takes no typing.
std::optional<QString> typedText(QWidget *w)
{
    if (auto *e = qobject_cast<QLineEdit *>(w); e && !e->isReadOnly())
        return e->text();
    if (auto *c = qobject_cast<QComboBox *>(w); c && c->isEditable())
        return c->currentText();
    if (auto *b = qobject_cast<QAbstractSpinBox *>(w); b && !b->isReadOnly())
        return b->text();
    return std::nullopt;
}

// Where the keys went, as the clerk sees it; empty when they landed or were answered.
QString typeAtOpening(TVazozodarir_OperationDocuFrm &doc, SweepDialogs &dialogs)
{
    const qsizetype before = dialogs.shown.size();
    const int modals = dialogs.modals;
    if (!testsupport::activate(&doc))
        return QStringLiteral("does not come to the front");
    QApplication::processEvents();
    if (dialogs.shown.size() > before)
        return QStringLiteral("opening alone says \"%1\"").arg(dialogs.shown.mid(before).join(u'|'));
    QWidget *focus = QApplication::focusWidget();
    if (!focus || focus->window() != &doc)
        return QStringLiteral("opens with no focus in the window");
    const std::optional<QString> was = typedText(focus);
    testsupport::typeKeys(kTyped);
    if (dialogs.shown.size() > before || dialogs.modals > modals || QApplication::activePopupWidget()) {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        return {};
    }
    QWidget *now = QApplication::focusWidget();
    const std::optional<QString> is = now ? typedText(now) : std::nullopt;
    const bool shown = now && now->isVisible() && now->width() > 0 && now->height() > 0;
    const bool grid = doc.DBGridEh1->isAncestorOf(now);
    if (shown && is && (grid ? is->contains(kTyped) : (now != focus || is != was)))
        return {};
    const widgets::DataGrid *g = doc.DBGridEh1;
    const int column = g->currentColumn();
    return QStringLiteral("\"%1\" typed at opening into %2 shows nowhere and is not answered (the focus in %3 %4x%5 showing \"%6\"; "
                          "the lines' current column %7)")
        .arg(kTyped, focus->objectName().isEmpty() ? QLatin1String(focus->metaObject()->className()) : focus->objectName(),
             now ? QLatin1String(now->metaObject()->className()) + u' ' + now->objectName() : QStringLiteral("nothing"))
        .arg(now ? now->width() : 0)
        .arg(now ? now->height() : 0)
        .arg(is.value_or(QString()), column >= 0 && g->column(column) ? g->column(column)->title() : QStringLiteral("none"));
}

// The demo's latest stored bill whose state is open (`open`) or not; empty when there is none.
QString storedBill(const TVazozodarir_OperationDocuFrm &doc, bool open)
{
    const TMasterDetailDataSet &md = *doc.MasterDetailDataSet1;
    if (md.KeyField.isEmpty() || md.MasterTableName.isEmpty() || doc.StateField.isEmpty())
        return {};
    return scalar(DM->CON, QStringLiteral("select max(%1) from %2 where %3 %4 '未定'")
                               .arg(md.KeyField, md.MasterTableName, doc.StateField, open ? QStringLiteral("=") : QStringLiteral("<>")))
        .toString()
        .trimmed();
}

void closeDocument(TVazozodarir_OperationDocuFrm &doc)
{
    QApplication::processEvents();
    if (doc.master()->isEditing())
        doc.master()->cancel();
    doc.close();
    QApplication::processEvents();
}

} // namespace

class DocumentOpeningFocusTest : public QObject
{
    Q_OBJECT
    DemoProgramKeeper m_programs{true};

private slots:
    void cleanupTestCase() { m_programs.reset(); }

    void keysTypedAtOpeningLand_data() { AddEditionRows(); }
    void keysTypedAtOpeningLand()
    {
        QFETCH(int, dialect);
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL && !testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        DemoProgram *p = m_programs.get(db::Dialect(dialect));
        QVERIFY2(p->error.isEmpty(), qPrintable(p->error));
        SweepDialogs dialogs;
        Reach reach;
        QStringList faults;
        QMap<QString, int> typed; // openings typed into, by kind
        QMap<QString, QStringList> left;
        static const QString kNoOpening = QStringLiteral("opens on no bill of any kind");
        for (const QString &name : RegisteredWindows()) {
            if (RegisteredWindowKind(name) != WindowKind::Document) {
                reach.left(name, kNoDocument);
                continue;
            }
            TVazozodarir_OperationDocuFrm *doc = RegisteredDocumentWindow(name);
            if (!doc) {
                reach.left(name, QStringLiteral("is not made"));
                continue;
            }
            doc->hide();
            const std::pair<QString, std::function<bool()>> openings[] = {
                {QStringLiteral("new bill"),
                 [doc] {
                     // As a register's 新增 opens it: a new bill, then the window.
                     if (!doc->master()->isActive())
                         doc->OpenBill(QString());
                     return doc->master()->isActive() && doc->master()->append();
                 }},
                {QStringLiteral("stored open bill"),
                 [doc] {
                     const QString bill = storedBill(*doc, true);
                     return !bill.isEmpty() && doc->OpenBill(bill) && !doc->master()->isEmpty();
                 }},
                {QStringLiteral("stored closed bill"), [doc] {
                     const QString bill = storedBill(*doc, false);
                     return !bill.isEmpty() && doc->OpenBill(bill) && !doc->master()->isEmpty();
                 }},
            };
            for (const auto &[kind, open] : openings) {
                if (!open()) {
                    left[kind] << name;
                    closeDocument(*doc);
                    continue;
                }
                reach.reached(name);
                ++typed[kind];
                const QString fault = typeAtOpening(*doc, dialogs);
                if (!fault.isEmpty())
                    faults << QStringLiteral("%1 on a %2: %3").arg(name, kind, fault);
                closeDocument(*doc);
            }
            reach.left(name, kNoOpening);
        }
        qInfo("%s", qPrintable(reach.report(QStringLiteral("keys at opening"), {kNoDocument, kNoOpening}, faults)));
        QStringList counts;
        for (auto i = typed.cbegin(); i != typed.cend(); ++i)
            counts << QStringLiteral("%1 on a %2 (left: %3)").arg(i.value()).arg(i.key(), left.value(i.key()).join(QStringLiteral(", ")));
        qInfo("openings typed into: %s", qPrintable(counts.join(QStringLiteral("; "))));
        QVERIFY(reach.reachedCount() > 0);
        QVERIFY(typed.value(QStringLiteral("new bill")) > 0);
        QVERIFY(typed.value(QStringLiteral("stored open bill")) > 0);
        QVERIFY(typed.value(QStringLiteral("stored closed bill")) > 0);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

TAVREL_TEST(DocumentOpeningFocusTest);
#include "DocumentOpeningFocusTest.moc"
