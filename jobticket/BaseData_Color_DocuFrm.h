#pragma once
// The colour dialog ("色序+专色"): the job ticket builds the text that describes a job's colour
// sequences and spot colours on the front and the back with it.
#include "core/FormatAllBillEdtFrm.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

// The description: the ticked front's sequence, "+" spot colour; then the ticked back's, joined
// by "|"; a spot colour with nothing before it reads "专色:" + colour.
QString BuildColourText(bool front, const QString &frontSequence, const QString &frontSpot, bool back,
                        const QString &backSequence, const QString &backSpot);

class TBaseData_Color_DocuFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TBaseData_Color_DocuFrm(QWidget *parent = nullptr);
    QCheckBox *CheckBox1 = nullptr; // "正面色序"
    QLineEdit *Edit3 = nullptr;
    QLineEdit *Edit2 = nullptr;     // front "专色"
    QCheckBox *CheckBox2 = nullptr; // "反面色序"
    QLineEdit *Edit5 = nullptr;
    QLineEdit *Edit4 = nullptr;     // back "专色"
    QLineEdit *Edit1 = nullptr;     // the result
    QPushButton *BuildBtn = nullptr; // "生成"
    QPushButton *Button1 = nullptr;  // "确定"

    // Writes the description into the result and closes as "确定" does.
    void BuildClick();
};

// Shows the dialog (made once, keeping its texts and ticks) and gives its result after "确定".
bool PickColourText(QWidget *parent, QString *colours);
