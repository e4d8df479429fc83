#pragma once
// Dies: the die list ("刀模管理") with its size and category filters, and the die card, which
// edits one die, numbers a customer's new die when dies are numbered per customer, takes the
// printed item from the customer's catalogue and uploads and downloads the die drawing. The list
// never reads the drawings; the card reads one only to save it to a file.
#include "core/BaseDataEdtFrm.h"
#include "core/BaseDataListFrm.h"
#include <functional>

class QLineEdit;
class QPushButton;
namespace db {
class Query;
}
namespace widgets {
class DataGrid;
class DbEdit;
class DbMemo;
} // namespace widgets

class TBaseData_knifemodel_DocuFrm : public TVazozodarir_BaseDataEdtFrm
{
    Q_OBJECT
public:
    explicit TBaseData_knifemodel_DocuFrm(db::Query *dies, QWidget *parent = nullptr);

    widgets::DbEdit *ClassEdt = nullptr;   // "分类名称" fstrGA, button: categories or customer
    widgets::DbEdit *DmidEdt = nullptr;    // "刀模编号" Dmid
    widgets::DbEdit *ProductEdt = nullptr; // "产品名称" fstrSupplyName, button: the customer's items
    widgets::DbEdit *SizeEdt = nullptr;    // "尺寸/规格" fstrlength
    widgets::DbEdit *FileEdt = nullptr;    // "刀模文件" fstrwidth, button: upload
    widgets::DbEdit *SupplierEdt = nullptr; // fstrSupplyid, never shown
    QPushButton *DownBtn = nullptr;        // "下载"
    widgets::DbMemo *MemoEdt = nullptr;    // "备   注" fstrMemo
    widgets::DataGrid *ListGrd = nullptr;  // the categories' drop-down

    void ClassButtonClick();
    void ProductButtonClick();
    void UploadClick();
    void DownloadClick();
    void ClassChosen();

    // The file dialogs, replaceable for a run without them: empty when cancelled.
    using FileChooser = std::function<QString(QWidget *parent, const QString &proposed)>;
    static void SetOpenFileChooser(FileChooser chooser);
    static void SetSaveFileChooser(FileChooser chooser);

protected:
    void onFormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    db::DataSet *dies() const;
    void editRow();
    void updateDownload();
    db::Query *m_dies;
};

class TBaseData_KnifeModel_ListFrm : public TVazozodarir_BaseDataListFrm
{
    Q_OBJECT
public:
    explicit TBaseData_KnifeModel_ListFrm(QWidget *parent = nullptr);
    ~TBaseData_KnifeModel_ListFrm() override;

    db::Query *DmInfoQry = nullptr;
    QLineEdit *SizeEdt = nullptr;  // "规格/尺寸"
    widgets::DbEdit *ClassEdt = nullptr; // "分类名称", with its button
    widgets::DataGrid *ListGrd = nullptr;
    TBaseData_knifemodel_DocuFrm *Card = nullptr;

    void SizeChanged();
    void ClassButtonClick();
    void ClassChosen();

private:
    void filterByClass(const QString &category);
};

// The list as the main window opens it (global while open).
extern TBaseData_KnifeModel_ListFrm *BaseData_KnifeModel_ListFrm;
void RegisterDieWindows();
