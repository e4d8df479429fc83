#pragma once
// Staff: the card (职员) and the list (职员信息) over the one staff dataset, and the company
// header dialog (公司基本信息) over the one row of Base_CompanyInfo.
#include "core/BaseDataEdtFrm.h"
#include "core/BaseDataListFrm.h"
#include "core/FormatAllBillEdtFrm.h"

class QLabel;
class QLineEdit;
class QPushButton;
namespace db {
class Query;
}
namespace widgets {
class DataGrid;
class DbComboBox;
class DbDateEdit;
class DbEdit;
class DbNumberEdit;
}

class TBaseData_Staff_DocuFrm : public TVazozodarir_BaseDataEdtFrm
{
    Q_OBJECT
public:
    explicit TBaseData_Staff_DocuFrm(QWidget *parent = nullptr);

    widgets::DbEdit *IdEdt = nullptr;
    widgets::DbEdit *NameEdt = nullptr;
    widgets::DbComboBox *SexCbx = nullptr;
    widgets::DbComboBox *MarriageCbx = nullptr;
    widgets::DbComboBox *SchoolCbx = nullptr;
    widgets::DbDateEdit *BirthEdt = nullptr;
    widgets::DbEdit *IdCardEdt = nullptr;
    widgets::DbEdit *MobileEdt = nullptr;
    widgets::DbEdit *HomeTelEdt = nullptr;
    widgets::DbEdit *TelEdt = nullptr;
    widgets::DbEdit *AddressEdt = nullptr;
    widgets::DbNumberEdit *WageEdt = nullptr;
    widgets::DbComboBox *DepartCbx = nullptr;
    widgets::DbComboBox *ZwCbx = nullptr;
    widgets::DbComboBox *GxCbx = nullptr;
    // The simple edition's boxes in their place, each with a drop-down grid ending in "新增".
    widgets::DbEdit *DepartEdt = nullptr;
    widgets::DbEdit *ZwEdt = nullptr;
    widgets::DbEdit *GxEdt = nullptr;
    widgets::DataGrid *sListGrd = nullptr;
    QLabel *GxLab = nullptr;
    QLabel *Image1 = nullptr;       // the photo
    QPushButton *PhotoBtn = nullptr; // 上传照片>>

    // Loads a picture file into the photo while the record is being edited.
    void UploadPhoto();

protected:
    void onFormShow() override;

private:
    void showPhoto();
    void showDropDown(int list);
    void acceptDropDown();
};

class TBaseData_Staff_ListRepFrm : public TVazozodarir_BaseDataListFrm
{
    Q_OBJECT
public:
    explicit TBaseData_Staff_ListRepFrm(QWidget *parent = nullptr);
};

class TBaseData_CorpInfoFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TBaseData_CorpInfoFrm(QWidget *parent = nullptr);

    db::Query *CorpQry = nullptr;
    widgets::DbEdit *NameEdt = nullptr;
    widgets::DbEdit *AddressEdt = nullptr;
    widgets::DbEdit *PrintHandEdt = nullptr;
    widgets::DbEdit *Tel1Edt = nullptr;
    widgets::DbEdit *Tel2Edt = nullptr;
    widgets::DbEdit *FaxEdt = nullptr;
    widgets::DbEdit *EmailEdt = nullptr;
    widgets::DbEdit *InvoiceAddressEdt = nullptr;
    QPushButton *UpdateBtn = nullptr; // 更新 (shares its place with 确定)
    QPushButton *OkBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

protected:
    void onFormShow() override;

private:
    bool post();
    void okClick();
    void followState();
    bool m_changed = false;
};

void RegisterStaffWindows();
