#pragma once
// Driving the quotation content editor as a person does: opened through the content button of a
// quotation line, boxes typed into, check boxes clicked, the sides chosen with the arrow keys.
#include "masterdata/Choice_Technics.h"
#include "platform/widgets/GridColumn.h"
#include "sales/Market_QuotationContent_DocuUnt.h"
#include "sales/Market_Quotation_DocuUnt.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridView.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>

namespace contentdriving {
using Editor = TMarket_QuotationContent_DocuFrm;

// Runs steps in the content editor of type E the next modal showing opens; the editor's result
// lands in result (-1 while it did not open).
template<class E>
void onEditor(ScriptedDialogService &dlg, int &result, const std::function<void(E &)> &steps)
{
    result = -1;
    dlg.onModal([&result, steps](QWidget *win) {
        auto *e = qobject_cast<E *>(win);
        if (!e)
            return 0;
        testsupport::activate(e);
        steps(*e);
        result = e->isVisible() ? int(QDialog::Rejected) : e->result();
        e->hide();
        return result;
    });
}

// Clicks the content button of the quotation's line and runs steps in the editor it opens.
// Returns the editor's result, -1 when it did not open.
inline int inEditor(TMarket_Quotation_DocuFrm &w, ScriptedDialogService &dlg, const std::function<void(Editor &)> &steps, int row = 0,
             bool byKey = false)
{
    int result = -1;
    onEditor<Editor>(dlg, result, steps);
    if (byKey) {
        // A double click on the summary: a closed quotation's cells open no editor to hold the button.
        if (!testsupport::clickCell(w.DBGridEh1, row, QStringLiteral("Fstr2")))
            return -2;
        widgets::GridView *v = w.DBGridEh1->view();
        const QModelIndex idx = v->model()->index(row, w.DBGridEh1->currentColumn());
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, v->visualRect(idx).center());
    } else if (!testsupport::clickCellButton(w.DBGridEh1, row, QStringLiteral("Fstr2"))) {
        return -2;
    }
    return result;
}

// The next modal is the process picker: the named processes ticked by clicks on their tick
// cells, then OK. Nothing is ticked when one of them is not offered.
inline void tickInProcessPicker(ScriptedDialogService &dlg, const QStringList &names)
{
    dlg.onModal([names](QWidget *win) {
        auto *p = qobject_cast<TChoice_Technics1Frm *>(win);
        if (!p)
            return 0;
        testsupport::activate(p);
        widgets::GridView *v = p->SelGrd->view();
        for (const QString &name : names) {
            int row = -1;
            for (int r = 0; r < v->model()->rowCount() && row < 0; ++r)
                if (v->model()->index(r, 1).data().toString().trimmed() == name)
                    row = r;
            if (row < 0)
                return 0;
            const QModelIndex tick = v->model()->index(row, 0);
            v->scrollTo(tick);
            QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(tick).center());
        }
        QTest::mouseClick(p->BtnOk, Qt::LeftButton);
        const int r = p->result();
        p->hide();
        return r;
    });
}

// From the focused grid the arrow keys to the current row's process cell, then F2 (its "+").
inline void f2OnProcessCell(widgets::DataGrid *grid)
{
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(grid->view()));
    while (grid->column(grid->currentColumn())->fieldName() != QLatin1String("fstrGx") && grid->currentColumn() < 3)
        testsupport::pressKey(Qt::Key_Right);
    QCOMPARE(grid->column(grid->currentColumn())->fieldName(), QStringLiteral("fstrGx"));
    testsupport::pressKey(Qt::Key_F2);
}

// Clicks the box, selects its text and types text over it (key events into the focused widget).
inline void typeInto(QWidget *box, const QString &text)
{
    QTest::mouseClick(box, Qt::LeftButton);
    box->setFocus(Qt::MouseFocusReason);
    QWidget *f = QApplication::focusWidget();
    QVERIFY2(f == box, qPrintable(testsupport::focusName()));
    QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(f, Qt::Key_Backspace);
    else
        testsupport::typeKeys(text);
}

// Types a part name and clicks the add button.
inline void addPart(Editor &e, const QString &name)
{
    typeInto(e.ComboBox18, name);
    QTest::mouseClick(e.SpeedButton3, Qt::LeftButton);
}

// Runs steps written "Box=text" (typed), "click:Box" (a check or radio box clicked) and
// "side:text" (the sides chosen from their list with the arrow keys), separated by ";".
inline void runSteps(Editor &e, const QString &steps)
{
    for (const QString &step : steps.split(u';', Qt::SkipEmptyParts)) {
        if (step.startsWith(QLatin1String("click:"))) {
            auto *b = e.findChild<QAbstractButton *>(step.mid(6));
            QVERIFY2(b, qPrintable(step));
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, b->height() / 2));
        } else if (step.startsWith(QLatin1String("side:"))) {
            e.BmEdt->setFocus(Qt::TabFocusReason);
            for (int i = 0; i < 3 && e.BmEdt->currentText() != step.mid(5); ++i)
                testsupport::pressKey(Qt::Key_Up);
            QCOMPARE(e.BmEdt->currentText(), step.mid(5));
        } else {
            const qsizetype eq = step.indexOf(u'=');
            auto *box = e.findChild<QLineEdit *>(step.left(eq));
            QVERIFY2(box, qPrintable(step));
            typeInto(box, step.mid(eq + 1));
        }
    }
}

// Checks expectations written "Box=text" (a box's or label's text), "checked:Box",
// "unchecked:Box", "shown:Widget" and "hidden:Widget", separated by ";".
inline void checkExpected(Editor &e, const QString &expected)
{
    for (const QString &x : expected.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype colon = x.indexOf(u':');
        const QString kind = colon > 0 ? x.left(colon) : QString();
        const QString name = colon > 0 ? x.mid(colon + 1) : x.left(x.indexOf(u'='));
        QWidget *w = e.findChild<QWidget *>(name);
        QVERIFY2(w, qPrintable(x));
        if (kind == QLatin1String("checked") || kind == QLatin1String("unchecked")) {
            QCOMPARE(qobject_cast<QAbstractButton *>(w)->isChecked(), kind == QLatin1String("checked"));
        } else if (kind == QLatin1String("shown") || kind == QLatin1String("hidden")) {
            QVERIFY2(w->isVisible() == (kind == QLatin1String("shown")), qPrintable(x));
        } else {
            const QString want = x.mid(x.indexOf(u'=') + 1);
            const QString got = qobject_cast<QLineEdit *>(w) ? qobject_cast<QLineEdit *>(w)->text()
                                                             : qobject_cast<QLabel *>(w)->text();
            QVERIFY2(got == want, qPrintable(x + QStringLiteral(" got ") + got));
        }
    }
}

} // namespace contentdriving
