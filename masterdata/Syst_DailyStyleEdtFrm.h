#pragma once
// 常用规格: the card of one common size (Base_Style). The fields shown follow the size's type at
// once (sales, production or purchased sizes); the cutting and press sizes are taken from the
// purchased and production sizes through drop-downs and the size picker.
#include "core/BaseDataEdtFrm.h"

class QLabel;
class QListWidget;
namespace db {
class DataSet;
}
namespace widgets {
class DataGrid;
class DbEdit;
class DbNumberEdit;
}

class TSyst_DailyStyleEdtFrm : public TVazozodarir_BaseDataEdtFrm
{
    Q_OBJECT
public:
    explicit TSyst_DailyStyleEdtFrm(QWidget *parent = nullptr);

    // Edits `ds` (the list's dataset, or the shared size dataset); installs the size checks on it.
    void bindDataSet(db::DataSet *ds);

    widgets::DbEdit *NameEdt = nullptr;        // 规格名称
    widgets::DbEdit *DBEditEh1 = nullptr;      // 所属类型 (chosen only)
    widgets::DbEdit *SortEdt = nullptr;        // 所属分类 (chosen only; full edition)
    QLabel *SortLab = nullptr;
    QLabel *WidthLab = nullptr;
    widgets::DbNumberEdit *WidthEdt = nullptr;
    QLabel *LengthLab = nullptr;
    widgets::DbNumberEdit *LengthEdt = nullptr;
    widgets::DbNumberEdit *HeightEdt = nullptr;
    QLabel *PsLab = nullptr;
    widgets::DbNumberEdit *PsEdt = nullptr;
    QLabel *KlWidthLab = nullptr;
    widgets::DbNumberEdit *KlWidthEdt = nullptr;
    QLabel *KlLengthLab = nullptr;
    widgets::DbNumberEdit *KlLengthEdt = nullptr;
    QLabel *KsLab = nullptr;
    widgets::DbNumberEdit *KsEdt = nullptr;
    QLabel *PressWidthLab = nullptr;
    widgets::DbNumberEdit *PressWidthEdt = nullptr;
    QLabel *PressLengthLab = nullptr;
    widgets::DbNumberEdit *PressLengthEdt = nullptr;
    QListWidget *ListBox1 = nullptr;      // the type list
    widgets::DataGrid *DropGrd = nullptr; // categories, purchased and production sizes

    void ApplyLayout();

protected:
    void onFormShow() override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void dropTypes();
    void dropCategories();
    void dropPurchased();
    void dropProduction();
    void typeChosen();
    void gridChosen();
    void deleteSize();
    bool putInEdit();
    void setNumber(const char *field, const QVariant &v);
};

// Opens the card on a new size of the shared size dataset (the size picker's new button, the
// quotation and the job ticket).
void OpenNewStyleCard();
void RegisterDailyStyleWindow();
