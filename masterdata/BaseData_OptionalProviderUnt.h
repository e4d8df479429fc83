#pragma once
// The optional suppliers of one material with their prices: the material card passes the
// material, the caption of the price unit and the purchase price; the dialog writes the rows
// itself and stays open for further suppliers.
#include "core/FormatAllBillEdtFrm.h"

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
namespace db {
class Query;
}
namespace widgets {
class DataGrid;
}

class TBaseData_OptionalProviderFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TBaseData_OptionalProviderFrm(QWidget *parent = nullptr);

    QLineEdit *SupplyEdt = nullptr;
    QPushButton *SupplyBtn = nullptr;
    QLabel *PriceLab = nullptr;
    QLineEdit *PriceEdt = nullptr;
    QPushButton *OkBtn = nullptr;
    QPushButton *CloseBtn = nullptr;
    widgets::DataGrid *ProviderGrd = nullptr;
    db::Query *ProviderQry = nullptr;
    QMenu *ProviderPop = nullptr;
    QAction *DelAct = nullptr;

    void setMaterial(const QString &materialId, const QString &priceCaption, const QVariant &price);
    QString materialId() const { return m_materialId; }
    void chooseSupplier(const QString &id, const QString &name);
    // Adds the chosen supplier with the typed price; false when refused (its message was shown).
    bool addSupplier();
    void removeCurrent();
    void reopen();

protected:
    void onFormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pickSupplier();
    QString m_materialId, m_supplyId, m_supplyName;
};
