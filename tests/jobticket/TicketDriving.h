#pragma once
// Driving the job ticket window as a person does, for the tests of its parts and costs: boxes
// typed into, parts clicked in the part list, the name prompt answered.
#include "core/Syst_SelCusUnt.h"
#include "jobticket/Manu_Printing_DocuUnt.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace ticketdriving {

// Types into a box as a person does: a click puts the focus there, Ctrl+A selects what it holds.
inline void typeInto(QLineEdit *box, const QString &text)
{
    QTest::mouseClick(box, Qt::LeftButton);
    testsupport::pressKey(Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        testsupport::pressKey(Qt::Key_Backspace);
    else
        testsupport::typeKeys(text);
}

// Clicks the list item of that text (a click ticks or unticks it).
inline void clickPart(TManu_Printing_DocuFrm &w, const QString &name)
{
    const auto items = w.PartChk->findItems(name, Qt::MatchExactly);
    QVERIFY(!items.isEmpty());
    w.PartChk->scrollToItem(items.first());
    QTest::mouseClick(w.PartChk->viewport(), Qt::LeftButton, {}, w.PartChk->visualItemRect(items.first()).center());
}

// The next modal is the name prompt: the name is typed, then OK.
inline void answerName(ScriptedDialogService &dlg, const QString &name)
{
    dlg.onModal([name](QWidget *win) {
        auto *p = qobject_cast<TSyst_SelCusFrm *>(win);
        if (!p)
            return int(QDialog::Rejected);
        p->show();
        p->NamesEdt->setFocus();
        p->NamesEdt->selectAll();
        QTest::keyClicks(p->NamesEdt, name);
        QTest::mouseClick(p->BtnOk, Qt::LeftButton);
        return p->result();
    });
}

} // namespace ticketdriving
