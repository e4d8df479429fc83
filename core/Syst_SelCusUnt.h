#pragma once
// The one-line name prompt: copied parts and processes get their names here, and several stock and
// sales reports filter by product name through it. The caller sets the caption, fills NamesEdt and
// may show CheckBox1 ("内容相同") before showing it modally; after OK it reads the edit and, when it
// showed it, the check box. Closing hides the check box again, so the next caller starts without it.
#include "core/FormatAllBillEdtFrm.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class TSyst_SelCusFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TSyst_SelCusFrm(QWidget *parent = nullptr);

    QLineEdit *NamesEdt = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *CancelBtn = nullptr;

    // Shows the prompt modally on the one window kept for the program. Answers whether the user
    // confirmed; name gets the trimmed text, sameContent (when given) the check box, which is shown
    // only then.
    static bool Ask(const QString &caption, QString &name, bool *sameContent = nullptr);

protected:
    void onFormShow() override;
    // However the prompt closes, the check box is hidden again for the next caller.
    void done(int result) override;
};
