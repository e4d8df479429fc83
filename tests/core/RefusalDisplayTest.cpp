// A rule the database refuses is a message to the user, not a crash: every refusal the server's
// definitions raise ("[KEY] text" in a function or a trigger, either engine) is shown as its own
// text, without the key and without the application's error wording, whichever way it reaches
// the user (an event the application delivers, or an operation a grid or an edit runs).
#include "core/AppErrorHandler.h"
#include "core/ErrorBox.h"
#include "core/DisplayParameters.h"
#include "database/Definitions.h"
#include "platform/data/DbError.h"
#include "platform/widgets/UiErrors.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestRegistry.h"
#include <QRegularExpression>
#include <QTest>

namespace {

struct Refusal
{
    QString key;
    QString text; // as the definition writes it, its placeholders filled
    QString where;
};

// Every "[KEY] text" literal of the definitions, with each "%" of a PL/pgSQL format filled by a
// sample value as the server fills it. A literal not raised in one of the two forms the engines
// raise with goes to `other`, so a new way of raising cannot pass unseen.
QList<Refusal> definedRefusals(QStringList &other)
{
    static const QRegularExpression literal(QStringLiteral("'\\[([A-Z][A-Z0-9_]*)\\]\\s*((?:[^']|'')*)'"));
    QList<Refusal> out;
    for (db::Dialect d : {db::Dialect::PostgreSQL, db::Dialect::SQLite}) {
        for (const schema::Definition &def : schema::definitions(d)) {
            for (auto it = literal.globalMatch(def.sql); it.hasNext();) {
                const auto m = it.next();
                // PL/pgSQL's "raise exception '...'", SQLite's "raise(abort, '...')" and the program's
                // "raise_refusal('...' || ...)" for a SQLite text the trigger composes (its fixed start
                // is the literal read here).
                const QString before = def.sql.left(m.capturedStart()).right(40).simplified().toLower();
                if (!before.endsWith(QLatin1String("raise exception")) && !before.endsWith(QLatin1String("raise(abort,"))
                    && !before.endsWith(QLatin1String("raise_refusal("))) {
                    other << def.path + QStringLiteral(": ") + m.captured(0);
                    continue;
                }
                QString text = m.captured(2);
                text.replace(QStringLiteral("''"), QStringLiteral("'")).replace(u'%', QStringLiteral("X1"));
                out << Refusal{m.captured(1), text.trimmed(), def.path};
            }
        }
    }
    return out;
}

} // namespace

class RefusalDisplayTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ApplyDisplayParametersToWidgets(); }

    void everyDefinedRefusalIsShownAsItsText()
    {
        QStringList other;
        const QList<Refusal> refusals = definedRefusals(other);
        QVERIFY2(!refusals.isEmpty(), "no refusal found in the definitions");
        QVERIFY2(other.isEmpty(), qPrintable(other.join(u'\n')));
        QSet<QString> keys;
        for (const Refusal &r : refusals) {
            keys << r.key;
            const QString raised = QStringLiteral("[%1] %2").arg(r.key, r.text);
            ScriptedDialogService dialogs;
            // An event the application delivers (a click, a key) ...
            QVERIFY(!DeliverGuarded([&]() -> bool { throw db::DbError(raised); }));
            // ... and an operation a data-aware widget runs.
            QVERIFY(!widgets::guarded([&] { throw db::DbError(raised); }));
            const QStringList shown = dialogs.texts(ScriptedDialogService::Kind::Message);
            QVERIFY2(shown == QStringList(2, r.text),
                     qPrintable(QStringLiteral("%1 (%2): %3").arg(r.key, r.where, shown.join(QStringLiteral(" | ")))));
        }
        qInfo("%lld refusals of %lld keys", qlonglong(refusals.size()), qlonglong(keys.size()));
    }

    // Any other failure is still the program's error box: it is not the user's to read as a rule.
    void otherErrorsKeepTheErrorWording()
    {
        ScriptedDialogService dialogs;
        DeliverGuarded([&]() -> bool { throw db::DbError(QStringLiteral("连接中断")); });
        widgets::guarded([&] { throw db::DbError(QStringLiteral("[连接] 中断")); });
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message),
                 (QStringList{ApplicationErrorText(QStringLiteral("连接中断")), ApplicationErrorText(QStringLiteral("[连接] 中断"))}));
    }
};

TAVREL_TEST(RefusalDisplayTest);
#include "RefusalDisplayTest.moc"
