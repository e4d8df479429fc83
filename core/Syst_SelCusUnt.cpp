/*
 * Asks for one line of text, with an optional check box, in a modal window that is kept between
 * calls. Ask() fills the window, shows it through ShowFormModal and reads the answers back; OK,
 * Cancel and Enter in the edit all end in done().
 */
#include "core/Syst_SelCusUnt.h"
#include "core/FormOpener.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

TSyst_SelCusFrm::TSyst_SelCusFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("TSyst_SelCusFrm"));
    auto *lay = new QGridLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("名称"), this), 0, 0);
    NamesEdt = new QLineEdit(this);
    NamesEdt->setObjectName(QStringLiteral("NamesEdt"));
    lay->addWidget(NamesEdt, 0, 1);
    CheckBox1 = new QCheckBox(QStringLiteral("内容相同"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->hide();
    lay->addWidget(CheckBox1, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnOk = new QPushButton(QStringLiteral("确定"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    // Without auto-default buttons, Enter in the edit acts through returnPressed alone and does
    // not press a button as well.
    BtnOk->setAutoDefault(false);
    CancelBtn = new QPushButton(QStringLiteral("取消"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);
    buttons->addWidget(BtnOk);
    buttons->addWidget(CancelBtn);
    lay->addLayout(buttons, 2, 0, 1, 2);
    resize(280, 110);
    FormCreate();
    connect(BtnOk, &QPushButton::clicked, this, [this] { done(Accepted); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(Rejected); });
    // Enter in the name confirms, as the OK button.
    connect(NamesEdt, &QLineEdit::returnPressed, this, [this] { done(Accepted); });
}

void TSyst_SelCusFrm::onFormShow()
{
    NamesEdt->setFocus();
    NamesEdt->selectAll();
}

void TSyst_SelCusFrm::done(int result)
{
    // The tick is remembered across the base class's closing and put back, because Ask() reads it
    // only after the window has closed.
    const bool same = CheckBox1->isChecked();
    TVazozodarir_FormatAllBillEdtFrm::done(result);
    CheckBox1->hide();
    CheckBox1->setChecked(same);
}

bool TSyst_SelCusFrm::Ask(const QString &caption, QString &name, bool *sameContent)
{
    // Created once and kept: each prompt reuses the window.
    static QPointer<TSyst_SelCusFrm> form;
    // The QPointer turns null when the window is destroyed, so the next prompt simply creates
    // another.
    if (!form)
        form = new TSyst_SelCusFrm();
    form->setWindowTitle(caption);
    form->NamesEdt->setText(name);
    form->CheckBox1->setChecked(sameContent && *sameContent);
    form->CheckBox1->setVisible(sameContent != nullptr);
    QPointer<QWidget> window(form.data());
    const int result = ShowFormModal([] { return static_cast<QWidget *>(new TSyst_SelCusFrm()); }, window);
    form = qobject_cast<TSyst_SelCusFrm *>(window.data());
    TSyst_SelCusFrm *f = form.data();
    // The window is looked up again after the modal call. If it is gone, the prompt counts as not
    // confirmed, and name and sameContent keep their old values.
    bool ok = result == QDialog::Accepted && f;
    if (ok) {
        name = f->NamesEdt->text().trimmed();
        if (sameContent)
            *sameContent = f->CheckBox1->isChecked();
    }
    if (f)
        f->CheckBox1->hide();
    return ok;
}
