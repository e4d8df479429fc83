/*
 * Drives the data-aware edit controls through Qt Test and checks what passes between them and a
 * data set. Most tests start with makeData(), which builds a six-row data set, a currency list and
 * an empty window. Controls are then bound to a field by add() or makeControl(), and show() gives
 * one of them the focus. Keys, clicks or pasted text go in at the control, and the result is read
 * back from the data set, from the control's text or from a second control on the same field. The
 * three fixture objects are shared by the test methods and dropped by cleanup(), window first, so
 * each data row starts afresh.
 */
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/widgets/DbCheckBox.h"
#include "platform/widgets/DbComboBox.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbLookupCombo.h"
#include "platform/widgets/DbMemo.h"
#include "platform/widgets/DbNumberEdit.h"
#include "platform/widgets/GridStyle.h"
#include "platform/widgets/UiErrors.h"
#include "tests/support/TestRegistry.h"
#include "tests/widgets/GridFixtures.h"
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <cmath>
#include <tuple>
#include <QVBoxLayout>

using namespace widgets;

class DataControlsTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<db::DataSet> m_ds;
    // List source of the lookup combo. The combo is given a plain pointer to it, so this set has
    // to outlive the window.
    std::unique_ptr<db::DataSet> m_currencies;
    // Owns the controls, which are created as its children. It is declared after the data sets and
    // is therefore also destroyed before them if cleanup() has not run.
    std::unique_ptr<QWidget> m_win;

    void makeData()
    {
        // Replacing m_ds destroys the former data set while controls of an earlier window may
        // still be bound to it, so a test that builds its data twice calls cleanup() in between.
        m_ds = std::make_unique<db::DataSet>();
        gridtest::fillItems(*m_ds, 6);
        // Row index 4 is the fifth record. It gets a two-line memo, so the memo control has
        // something to show there while the first record's memo stays empty. The post and first()
        // below leave the set browsing on record 0, where the tests expect to begin.
        m_ds->moveTo(4);
        m_ds->edit();
        m_ds->setValue(QStringLiteral("memo"), QStringLiteral("加急\n第二行"));
        m_ds->post();
        m_ds->first();
        m_currencies = std::make_unique<db::DataSet>();
        gridtest::fillCurrencies(*m_currencies);
        m_win = std::make_unique<QWidget>();
        new QVBoxLayout(m_win.get());
    }

    // Creates a control in the window and binds it to a field of m_ds. The window is the parent
    // and deletes the control, so callers keep the returned pointer only until cleanup(). m_ds,
    // m_win and its layout must exist, which means makeData() comes first.
    template <class W>
    W *add(const QString &field)
    {
        auto *w = new W(m_win.get());
        m_win->layout()->addWidget(w);
        w->setDataSet(m_ds.get());
        w->setDataField(field);
        return w;
    }

    // Maps the "kind" column of the data tables to a bound control. The field chosen for each kind
    // matters to callers: refusalTakingTheFocusIsToldOnce() repeats the names "name", "amount" and
    // "made" and has to be changed along with them.
    QWidget *makeControl(const QString &kind)
    {
        if (kind == QLatin1String("edit"))
            return add<DbEdit>(QStringLiteral("name"));
        if (kind == QLatin1String("number")) {
            auto *w = add<DbNumberEdit>(QStringLiteral("amount"));
            w->setDisplayFormat(QStringLiteral("0.00"));
            return w;
        }
        if (kind == QLatin1String("date"))
            return add<DbDateEdit>(QStringLiteral("made"));
        if (kind == QLatin1String("check"))
            return add<DbCheckBox>(QStringLiteral("flag"));
        if (kind == QLatin1String("memo"))
            return add<DbMemo>(QStringLiteral("memo"));
        if (kind == QLatin1String("combo")) {
            auto *w = add<DbComboBox>(QStringLiteral("unit"));
            w->setItems({QStringLiteral("张"), QStringLiteral("卷"), QStringLiteral("个")});
            // Keys pair with the items above by position: a stored 1 shows "卷", and picking the
            // third line, "个", writes 2.
            w->setKeyItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
            return w;
        }
        // Reached by "lookup" and also by any kind not matched above, so a misspelt kind yields a
        // lookup combo instead of a failure.
        auto *w = add<DbLookupCombo>(QStringLiteral("cur"));
        w->setListSource(m_currencies.get());
        // The field stores the code while the control shows the name: "USD" in cur appears as
        // "美元".
        w->setKeyField(QStringLiteral("code"));
        w->setListField(QStringLiteral("name"));
        return w;
    }

    // Reduces a control to one string so that a single data table can serve different widgets. It
    // tests for the Qt base classes, which lets the plain, number and date edits share the first
    // branch. A check box gives a word, as its label would say nothing about the value.
    static QString shown(QWidget *w)
    {
        if (auto *e = qobject_cast<QLineEdit *>(w))
            return e->text();
        if (auto *c = qobject_cast<QCheckBox *>(w))
            return c->isChecked() ? QStringLiteral("ticked") : QStringLiteral("clear");
        if (auto *m = qobject_cast<QPlainTextEdit *>(w))
            return m->toPlainText();
        if (auto *cb = qobject_cast<QComboBox *>(w))
            return cb->currentText();
        return {};
    }

    // Shows the window and waits until it is exposed and active before moving the focus, because a
    // widget in an inactive window does not receive the keyboard focus. The last processEvents()
    // lets pending focus handling finish before a test starts typing.
    void show(QWidget *focus)
    {
        m_win->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_win.get()));
        m_win->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_win.get()));
        focus->setFocus();
        QCoreApplication::processEvents();
    }

private slots:
    // Qt Test calls this after each test function and each of its data rows. The window goes first
    // because its controls point to the data sets. Resetting an empty pointer does nothing, so it
    // may also run when a test built no data or has already called it.
    void cleanup()
    {
        m_win.reset();
        m_currencies.reset();
        m_ds.reset();
    }

    void controlsFollowTheCurrentRow_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("fifth");
        QTest::newRow("edit") << "edit" << "铜版纸1" << "不干胶5";
        // The display format "0.00" set in makeControl() is what turns an amount of 1.5 into
        // "1.50".
        QTest::newRow("number edit, formatted") << "number" << "1.50" << "27.50";
        QTest::newRow("date edit") << "date" << "2026-01-01" << "2026-01-05";
        QTest::newRow("check box") << "check" << "clear" << "clear";
        QTest::newRow("memo") << "memo" << "" << "加急\n第二行";
        QTest::newRow("combo box with keys") << "combo" << "张" << "卷";
        QTest::newRow("lookup combo") << "lookup" << "人民币" << "美元";
    }
    void controlsFollowTheCurrentRow()
    {
        QFETCH(QString, kind);
        QFETCH(QString, first);
        QFETCH(QString, fifth);
        makeData();
        QWidget *w = makeControl(kind);
        QCOMPARE(shown(w), first);
        m_ds->moveTo(4);
        QCOMPARE(shown(w), fifth);
        m_ds->close();
        // With the data set closed there is no record to show: the check box reads as unticked and
        // the other kinds as empty text.
        QCOMPARE(shown(w), kind == QLatin1String("check") ? QStringLiteral("clear") : QString());
    }

    void typingWritesTheFieldAsTyped()
    {
        makeData();
        auto *edit = add<DbEdit>(QStringLiteral("name"));
        // A second control on the same field proves that typing reaches the data set at once and
        // is passed on, without a post or a change of focus.
        auto *mirror = add<DbEdit>(QStringLiteral("name"));
        show(edit);
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Art paper"));
        // The test never calls edit(); the first key typed has to put the data set into the Edit
        // state.
        QVERIFY(m_ds->state() == db::DataSet::State::Edit);
        QCOMPARE(m_ds->value(QStringLiteral("name")).toString(), QStringLiteral("Art paper"));
        QCOMPARE(mirror->text(), QStringLiteral("Art paper"));
        QCOMPARE(edit->text(), QStringLiteral("Art paper"));
        m_ds->cancel();
        QCOMPARE(edit->text(), QStringLiteral("铜版纸1"));
        // Where the caret stands after the cancel is left open, so the posted value is compared
        // with the edit's own text and not with a fixed string.
        QTest::keyClicks(edit, QStringLiteral("X"));
        m_ds->post();
        QCOMPARE(m_ds->valueAt(0, 1).toString(), edit->text());
    }

    void numberEditTakesNumbersOnly()
    {
        makeData();
        auto *edit = add<DbNumberEdit>(QStringLiteral("qty"));
        show(edit);
        edit->clear();
        // The letter, the second point and the minus that is not in front are dropped as they are
        // typed, so "1a2.3.-" leaves "12.3".
        QTest::keyClicks(edit, QStringLiteral("1a2.3.-"));
        QCOMPARE(edit->text(), QStringLiteral("12.3"));
        QCOMPARE(m_ds->value(QStringLiteral("qty")).toDouble(), 12.3);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        // An emptied number edit means NULL, not zero, both in the control and in the field.
        QVERIFY(edit->isNull());
        QVERIFY(m_ds->findField(QStringLiteral("qty"))->isNull());
        QTest::keyClicks(edit, QStringLiteral("-"));
        QVERIFY(m_ds->findField(QStringLiteral("qty"))->isNull()); // a lone minus is not written yet
        QTest::keyClicks(edit, QStringLiteral("4"));
        QCOMPARE(m_ds->value(QStringLiteral("qty")).toDouble(), -4.0);
    }

    // NaN and the infinities are no numbers in a data-aware edit either: typed into an edit on a
    // numeric field, or pasted into a number edit, they fare as letters do (nothing is written,
    // leaving the edit shows the field again), and the field keeps its value.
    void nonFiniteNumbersAreRefusedInEdits_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        for (const char *kind : {"edit", "number"})
            for (const char *text : {"nan", "inf", "-inf", "infinity"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(kind), QLatin1String(text))))
                    << QString::fromLatin1(kind) << QString::fromLatin1(text);
        // Typed key by key its beginning "1e99" is a number; pasted whole it overflows.
        QTest::newRow("number 1e999") << "number" << "1e999";
    }
    void nonFiniteNumbersAreRefusedInEdits()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        // What typing `typed` and leaving the edit gives: the messages (the typed text replaced by
        // "%1"), the field's value while typed and after, and the edit's text after.
        const auto enter = [&](const QString &typed) {
            // The lambda runs twice per data row, so it builds its own data each time; the second
            // run must not see what the first one left in the field.
            makeData();
            QStringList reported;
            // Swapping the typed text for "%1" makes the messages for "nan" and "abc" identical
            // when they differ only in the quoted input.
            widgets::setErrorReporter([&](const QString &m) { reported << QString(m).replace(typed, QStringLiteral("%1")); });
            QLineEdit *edit = kind == QLatin1String("edit") ? static_cast<QLineEdit *>(add<DbEdit>(QStringLiteral("qty")))
                                                            : add<DbNumberEdit>(QStringLiteral("qty"));
            auto *other = add<DbEdit>(QStringLiteral("name"));
            show(edit);
            edit->selectAll();
            if (kind == QLatin1String("edit")) {
                QTest::keyClicks(edit, typed);
            } else {
                // The number edit filters single keys, so letters typed one by one would never
                // arrive as a whole word. Pasting hands it the complete text.
                QApplication::clipboard()->setText(typed);
                QTest::keySequence(edit, QKeySequence::Paste);
            }
            const QVariant whileTyped = m_ds->value(QStringLiteral("qty"));
            QTest::keyClick(edit, Qt::Key_Tab);
            // Leaving the edit is the step under test, so the focus is moved by hand if Tab did
            // not bring it to the other edit.
            if (!other->hasFocus())
                other->setFocus();
            QCoreApplication::processEvents();
            const QVariant after = m_ds->value(QStringLiteral("qty"));
            const QString shown = edit->text();
            // The reporter holds a reference to the local list and must be removed before the
            // lambda returns. The values were copied out above, since cleanup() destroys both the
            // edit and the data set.
            widgets::setErrorReporter({});
            cleanup();
            return std::make_tuple(reported, whileTyped, after, shown);
        };
        const auto [reported, whileTyped, after, shown] = enter(text);
        // Plain letters serve as the yardstick: the refused number must give the same messages,
        // field values and final text as "abc" does.
        const auto [lettersReported, lettersWhileTyped, lettersAfter, lettersShown] = enter(QStringLiteral("abc"));
        QVERIFY(std::isfinite(whileTyped.toDouble()));
        QVERIFY(std::isfinite(after.toDouble()));
        QCOMPARE(whileTyped, lettersWhileTyped);
        QCOMPARE(after, lettersAfter);
        QCOMPARE(reported, lettersReported);
        QCOMPARE(shown, lettersShown);
        // The comparisons above would also pass if both runs went wrong in the same way, so the
        // value is pinned to a known number as well.
        QCOMPARE(after.toDouble(), 1.0); // the first row's quantity
    }

    void dateEditWritesWholeDates_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("stored");
        QTest::newRow("whole date") << "2026-02-28" << QDate(2026, 2, 28);
        QTest::newRow("half typed: unchanged") << "2026-02-2" << QDate(2026, 1, 1);
        QTest::newRow("no such day: unchanged") << "2026-02-30" << QDate(2026, 1, 1);
        QTest::newRow("emptied: no date") << "" << QDate();
    }
    void dateEditWritesWholeDates()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, stored);
        makeData();
        auto *edit = add<DbDateEdit>(QStringLiteral("made"));
        show(edit);
        edit->selectAll();
        // Typing an empty string sends no key and would leave the selected date in place;
        // Backspace removes the selection.
        if (typed.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, typed);
        QCOMPARE(m_ds->findField(QStringLiteral("made"))->asDate(), stored);
        // The control and the field may differ here. With "2026-02-2" typed the edit counts as
        // null, because the format wants two digits for the day, while the field still holds
        // 2026-01-01.
        QCOMPARE(edit->isNull(), !QDate::fromString(typed, QStringLiteral("yyyy-MM-dd")).isValid());
    }

    // A plain edit bound to a date field (a bill's header box) takes a day typed as its eight
    // digits, as a date box does; eight digits that are no day leave the field as it was.
    void plainEditTakesADayAsDigits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("stored");
        QTest::newRow("digits") << "20261230" << QDate(2026, 12, 30);
        QTest::newRow("written out") << "2026-12-30" << QDate(2026, 12, 30);
        // Eight digits alone are not enough: 20261331 would need a month 13, so the field keeps
        // 2026-01-01.
        QTest::newRow("no such day") << "20261331" << QDate(2026, 1, 1);
    }
    void plainEditTakesADayAsDigits()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, stored);
        makeData();
        QStringList reported;
        widgets::setErrorReporter([&](const QString &m) { reported << m; });
        auto *edit = add<DbEdit>(QStringLiteral("made"));
        auto *other = add<DbEdit>(QStringLiteral("name"));
        show(edit);
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key_Tab);
        if (!other->hasFocus())
            other->setFocus();
        QCoreApplication::processEvents();
        // Removed before the checks, because a failing QCOMPARE returns at once and would leave
        // the reporter with a reference to a dead list.
        widgets::setErrorReporter({});
        QCOMPARE(m_ds->findField(QStringLiteral("made"))->asDate(), stored);
        // Holds for the impossible day too: the field is left alone without a message.
        QVERIFY2(reported.isEmpty(), qPrintable(reported.join(u'|')));
    }

    void refusedEditShowsTheFieldAgain()
    {
        makeData();
        // Refuses every attempt to start editing. The key typed must then vanish from the control,
        // or it would show text the record does not hold. The handler goes away with m_ds in
        // cleanup().
        m_ds->on(db::DataSet::Event::BeforeEdit, [](db::DataSet &) { db::abort(); });
        auto *edit = add<DbEdit>(QStringLiteral("name"));
        auto *memo = add<DbMemo>(QStringLiteral("memo"));
        show(edit);
        QTest::keyClicks(edit, QStringLiteral("x"));
        QCOMPARE(edit->text(), QStringLiteral("铜版纸1"));
        memo->setFocus();
        QTest::keyClicks(memo, QStringLiteral("y"));
        QCOMPARE(memo->toPlainText(), QString());
        QVERIFY(m_ds->state() == db::DataSet::State::Browse);
    }

    // A refusal told in a message box takes the focus from the edit while the edit's own write is
    // still running: the clerk is told once per key, not again as the focus leaves.
    void refusalTakingTheFocusIsToldOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::newRow("edit") << "edit" << "x";
        QTest::newRow("number edit") << "number" << "7";
        // Ten keys are typed but one refusal is expected, in line with dateEditWritesWholeDates(),
        // where a half-typed date leaves the field unchanged.
        QTest::newRow("date edit") << "date" << "2026-01-09";
    }
    void refusalTakingTheFocusIsToldOnce()
    {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        makeData();
        auto *edit = qobject_cast<QLineEdit *>(makeControl(kind));
        QVERIFY(edit);
        auto *box = new QLineEdit(m_win.get()); // stands for the message box
        m_win->layout()->addWidget(box);
        int told = 0;
        // The order inside the handler is the point of the test. The focus moves and events are
        // processed before the abort, so the edit loses the focus while its write is still under
        // way.
        m_ds->on(db::DataSet::Event::BeforeEdit, [&](db::DataSet &) {
            ++told;
            box->setFocus();
            QCoreApplication::processEvents();
            db::abort();
        });
        show(edit);
        const QString field = kind == QLatin1String("edit")     ? QStringLiteral("name")
                              : kind == QLatin1String("number") ? QStringLiteral("amount")
                                                                : QStringLiteral("made");
        const QVariant before = m_ds->value(field);
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        // Gives a second report that was merely queued the chance to arrive before the count is
        // checked.
        QCoreApplication::processEvents();
        QCOMPARE(told, 1);
        QCOMPARE(m_ds->value(field), before);
        // The typed texts were picked so that the original ones, such as "1.50" for "7", do not
        // contain them; finding one would mean the refused input is still shown.
        QVERIFY(!edit->text().contains(typed));
        QVERIFY(m_ds->state() == db::DataSet::State::Browse);
    }

    void choicesWriteTheirValues()
    {
        makeData();
        auto *combo = static_cast<DbComboBox *>(makeControl(QStringLiteral("combo")));
        auto *lookup = static_cast<DbLookupCombo *>(makeControl(QStringLiteral("lookup")));
        auto *check = static_cast<DbCheckBox *>(makeControl(QStringLiteral("check")));
        show(combo);
        combo->setCurrentIndex(2);
        // Qt emits activated() for a choice made by the user, not for setCurrentIndex(), so the
        // test emits it to stand in for a pick from the list.
        emit combo->activated(2);
        QCOMPARE(m_ds->value(QStringLiteral("unit")).toInt(), 2);
        lookup->setCurrentIndex(1);
        emit lookup->activated(1);
        QCOMPARE(m_ds->value(QStringLiteral("cur")).toString(), QStringLiteral("USD"));
        QCOMPARE(lookup->keyValue().toString(), QStringLiteral("USD"));
        // Clicks near the left edge, where the tick box is drawn. The layout can stretch the
        // widget well beyond its label, and a click in the empty part would not toggle it.
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));
        QCOMPARE(m_ds->value(QStringLiteral("flag")).toInt(), 1);
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));
        QCOMPARE(m_ds->value(QStringLiteral("flag")).toInt(), 0);
        m_ds->post();
        // Stepping to the next record and back makes the combos load the posted values again
        // instead of keeping the index set above.
        m_ds->next();
        m_ds->prior();
        QCOMPARE(combo->currentText(), QStringLiteral("个"));
        QCOMPARE(lookup->currentText(), QStringLiteral("美元"));
    }

    void editColoursFollowTheState_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("editable") << true << false << colorFromBgr(0xF3FDFD);
        QTest::newRow("disabled") << false << false << colorFromBgr(0xE6F3F5);
        QTest::newRow("read-only") << true << true << colorFromBgr(0xE6F3F5);
    }
    void editColoursFollowTheState()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, readOnly);
        QFETCH(QColor, expected);
        // No data set is bound: the colours must follow the enabled and read-only flags alone.
        // Disabled and read-only share one colour in the table.
        DbEdit edit;
        DbNumberEdit number;
        DbMemo memo;
        edit.setEnabled(enabled);
        edit.setReadOnly(readOnly);
        number.setEnabled(enabled);
        number.setReadOnly(readOnly);
        memo.setEnabled(enabled);
        memo.setReadOnly(readOnly);
        QCOMPARE(edit.palette().color(QPalette::Base), expected);
        QCOMPARE(number.palette().color(QPalette::Base), expected);
        QCOMPARE(memo.palette().color(QPalette::Base), expected);
        edit.setColor(Qt::yellow); // an explicit colour wins
        QCOMPARE(edit.palette().color(QPalette::Base), QColor(Qt::yellow));
    }
};

// The class is declared with Q_OBJECT in a .cpp file, so the moc output has to be included at the
// end, after the full class definition.
TAVREL_TEST(DataControlsTest);
#include "DataControlsTest.moc"
