#pragma once
// 客户查看权限: the customers each user sees while the customer-visibility option is on. Users on
// the left, the chosen user's customers in the middle, every customer on the right; the arrow
// buttons assign and take away at once (no save step). Takes effect at the user's next login.
#include "core/FormatAllBillEdtFrm.h"

class QLabel;
class QLineEdit;
class QPushButton;
namespace db {
class Query;
}
namespace widgets {
class DataGrid;
}

class TSyst_CustomerPower_DocuFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TSyst_CustomerPower_DocuFrm(QWidget *parent = nullptr);

    db::Query *UserQry = nullptr;
    db::Query *UserPoweQry = nullptr;
    db::Query *CustomerQry = nullptr;
    widgets::DataGrid *DBGridEh1 = nullptr; // users
    widgets::DataGrid *DBGridEh2 = nullptr; // the user's customers
    widgets::DataGrid *DBGridEh3 = nullptr; // every customer
    QLabel *UserTitleLab = nullptr;
    QLineEdit *CustomerEdt = nullptr; // find in the user's customers
    QLineEdit *DBEditEh1 = nullptr;   // find in every customer
    QPushButton *SpeedButton1 = nullptr; // <
    QPushButton *SpeedButton2 = nullptr; // <<
    QPushButton *SpeedButton3 = nullptr; // >
    QPushButton *SpeedButton4 = nullptr; // >>

    QString userId() const { return m_userId; }

protected:
    void onFormShow() override;

private:
    void chooseUser(int row);
    void reloadUserCustomers();
    void addCustomers(bool all);
    void removeCustomers(bool all);
    static void filterByName(db::Query *q, const QString &field, const QString &text);

    QString m_userId;
    QString m_loginName;
};

void RegisterCustomerPowerWindow();
