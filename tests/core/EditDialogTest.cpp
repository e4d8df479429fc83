/*
 * Shows an edit dialog and checks the colours it gives its controls, its place on the screen and
 * where Return sends the focus. The styling test runs once per edition, because one expectation
 * differs between the two. The edition, the form colour and the login context live outside the
 * dialog, so a test sets what it needs before constructing one.
 */
#include "core/BaseFormParts.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/CaptionBar.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbMemo.h"
#include "tests/core/BaseFormsFixture.h"
#include "tests/support/TestRegistry.h"
#include <QLineEdit>
#include <QTest>

namespace {
// Reads the colour from the palette, so a test can compare it with what the edit's own color()
// reports.
QColor baseOf(const QWidget *w)
{
    return w->palette().color(QPalette::Base);
}
} // namespace

class EditDialogTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and each data row, failed ones included, so the
    // simple edition cannot leak into the next run.
    void cleanup()
    {
        SetEdition(Edition::Full);
        ResetLoginContext();
    }

    void stylesTheDataEdits_data()
    {
        QTest::addColumn<bool>("simple");
        QTest::newRow("full") << false;
        QTest::newRow("simple") << true;
    }
    void stylesTheDataEdits()
    {
        QFETCH(bool, simple);
        SetEdition(simple ? Edition::Simple : Edition::Full);
        FormColor = QColor(10, 20, 30);
        // Declared ahead of the dialog, so it is destroyed after the edit that points at it.
        db::DataSet items;
        items.addField(QStringLiteral("fstrName"), QMetaType::QString);
        items.addField(QStringLiteral("fdatDate"), QMetaType::QDateTime);
        items.addField(QStringLiteral("fstrNote"), QMetaType::QString);
        items.open();
        TTestEdtDlg dlg(nullptr);
        dlg.NameEdt->setDataSet(&items);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.NameEdt->color(), DataEditColor());
        QCOMPARE(baseOf(dlg.NameEdt), DataEditColor());
        QCOMPARE(dlg.NoteMemo->color(), DataEditColor());
        // Date edits take the colour in the simple edition only; plain edits never do.
        QCOMPARE(dlg.DateEdt->color().isValid(), simple);
        QVERIFY(baseOf(dlg.PlainEdt) != DataEditColor());
        QVERIFY(dlg.NameEdt->testAttribute(Qt::WA_InputMethodEnabled));
        QCOMPARE(dlg.palette().color(QPalette::Window), QColor(10, 20, 30));
        QVERIFY(dlg.CaptionBarParts.bar);
        // isHidden() is true only for a widget hidden explicitly, so this cannot pass just because
        // the parent is not on screen.
        QVERIFY(dlg.CaptionBarParts.maxButton->isHidden());
        // Centred on its screen.
        const QRect area = dlg.screen()->availableGeometry();
        // QRect::center() rounds down to whole pixels, so odd and even widths may differ by one.
        QVERIFY(qAbs(dlg.geometry().center().x() - area.center().x()) <= 1);
        dlg.hide();
    }

    void enterMovesOnExceptInAMemo()
    {
        TTestEdtDlg dlg(nullptr);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // Focus goes elsewhere first, so the next call is a real focus change even if the dialog
        // opened on NameEdt.
        dlg.PlainEdt->setFocus();
        dlg.NameEdt->setFocus();
        QTest::keyClick(dlg.NameEdt, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dlg.DateEdt));
        QVERIFY(dlg.isVisible());
        dlg.NoteMemo->setFocus();
        // In the memo Return must stay an editing key: the focus remains and the empty text
        // becomes one line break.
        QTest::keyClick(dlg.NoteMemo, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dlg.NoteMemo));
        QCOMPARE(dlg.NoteMemo->toPlainText(), QStringLiteral("\n"));
        dlg.hide();
    }
};

TAVREL_TEST(EditDialogTest);
#include "EditDialogTest.moc"
