#pragma once
// Which material categories each user may use: users on the left, the categories in the middle
// (ticked in the first column) and the chosen user's categories on the right, moved across with
// ">", ">>", "<" and "<<". The full edition only.
#include "core/FormatAllBillEdtFrm.h"

class QLabel;
class QPushButton;
namespace db {
class Query;
}
namespace widgets {
class DataGrid;
}

class TBaseData_GoodsAssortPowerControl_ListRepFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TBaseData_GoodsAssortPowerControl_ListRepFrm(QWidget *parent = nullptr);

    widgets::DataGrid *UserGrd = nullptr;
    db::Query *UserQry = nullptr;
    widgets::DataGrid *SortGrd = nullptr;
    db::Query *SortQry = nullptr;
    QLabel *PowerLab = nullptr;
    widgets::DataGrid *PowerGrd = nullptr;
    db::Query *PowerQry = nullptr;
    QPushButton *AddBtn = nullptr;    // ">"
    QPushButton *AddAllBtn = nullptr; // ">>"
    QPushButton *DelBtn = nullptr;    // "<"
    QPushButton *DelAllBtn = nullptr; // "<<"

    // The user of the current row of the user list becomes the one whose rights are shown.
    void chooseCurrentUser();
    QString userId() const { return m_userId; }
    void addChosen();
    void addAll();
    void removeChosen();
    void removeAll();

protected:
    void onFormShow() override;

private:
    void reopenRights();
    void enableButtons(bool on);
    QString m_userId, m_userName;
};
