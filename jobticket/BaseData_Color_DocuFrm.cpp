/*
 * Builds one line of text that describes a job's printing colours, and shows the dialog that
 * gathers its parts. BuildColourText is a plain function of the ticks and texts, so it needs no
 * window; BuildClick feeds it from the edits, puts the answer into Edit1 and accepts.
 * PickColourText runs the dialog and copies Edit1 out only when the dialog was accepted.
 */
#include "jobticket/BaseData_Color_DocuFrm.h"
#include "core/FormOpener.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QString BuildColourText(bool front, const QString &frontSequence, const QString &frontSpot, bool back,
                        const QString &backSequence, const QString &backSpot)
{
    QString text;
    // The separator depends on everything written so far, not on the side: front "CMYK" with spot
    // "红" gives "CMYK+红", while a spot alone gives "专色:红".
    auto spot = [&text](const QString &colour) {
        if (colour.isEmpty())
            return;
        text = text.isEmpty() ? QStringLiteral("专色:") + colour : text + QStringLiteral("+") + colour;
    };
    if (front) {
        if (!frontSequence.isEmpty())
            text = frontSequence;
        spot(frontSpot);
    }
    if (back) {
        // The "|" comes only with a back sequence. Front "CMYK" and back "K" give "CMYK|K", but a
        // back with just the spot "金" gives "CMYK+金".
        if (!backSequence.isEmpty())
            text = text.isEmpty() ? backSequence : text + QStringLiteral("|") + backSequence;
        spot(backSpot);
    }
    return text;
}

TBaseData_Color_DocuFrm::TBaseData_Color_DocuFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("BaseData_Color_DocuFrm"));
    setWindowTitle(QStringLiteral("色序+专色"));
    auto *g = new QGridLayout(this);
    auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    CheckBox1 = new QCheckBox(QStringLiteral("正面色序"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    Edit3 = edit("Edit3");
    Edit2 = edit("Edit2");
    CheckBox2 = new QCheckBox(QStringLiteral("反面色序"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    Edit5 = edit("Edit5");
    Edit4 = edit("Edit4");
    Edit1 = edit("Edit1");
    BuildBtn = new QPushButton(QStringLiteral("生成"), this);
    BuildBtn->setObjectName(QStringLiteral("BuildBtn"));
    Button1 = new QPushButton(QStringLiteral("确定"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    g->addWidget(CheckBox1, 0, 0);
    g->addWidget(Edit3, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("专色"), this), 0, 2);
    g->addWidget(Edit2, 0, 3);
    g->addWidget(CheckBox2, 1, 0);
    g->addWidget(Edit5, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("专色"), this), 1, 2);
    g->addWidget(Edit4, 1, 3);
    g->addWidget(Edit1, 2, 0, 1, 4);
    g->addWidget(BuildBtn, 3, 2);
    g->addWidget(Button1, 3, 3);
    connect(BuildBtn, &QPushButton::clicked, this, [this] { BuildClick(); });
    // Accepts without building again, so text typed into Edit1 by hand is returned as it stands.
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    FormCreate();
}

void TBaseData_Color_DocuFrm::BuildClick()
{
    Edit1->setText(BuildColourText(CheckBox1->isChecked(), Edit3->text(), Edit2->text(), CheckBox2->isChecked(),
                                   Edit5->text(), Edit4->text()));
    accept();
}

bool PickColourText(QWidget *, QString *colours)
{
    // Static, so the next pick finds the earlier entries; the QPointer turns null if the form is
    // destroyed, which is checked before Edit1 is read.
    static QPointer<TBaseData_Color_DocuFrm> form;
    if (ShowFormModal(form) != QDialog::Accepted || !form)
        return false;
    *colours = form->Edit1->text();
    return true;
}
