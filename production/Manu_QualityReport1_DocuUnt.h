#pragma once
// The prepared output report ("产量上报"): the unreported output list fills the job ticket, part,
// process, detail, total, unit and cost amount from its focused row and proposes what is still
// unreported for operator 1; the user adds up to three operators. Confirming writes the output
// rows and brings the ticket's reported quantity up to date in one transaction, then closes.
#include "core/FormatAllBillEdtFrm.h"
#include "platform/widgets/DbDateEdit.h"
#include "production/Manu_ProduceRegisters_Rules.h"
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TManu_QualityReport1_DocuFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TManu_QualityReport1_DocuFrm(QWidget *parent = nullptr);

    static constexpr int Rows = 3;

    QLineEdit *GhEdt = nullptr;                       // "工艺单号"
    QToolButton *Image1 = nullptr;                    // the ticket preview
    QLineEdit *DBEditEh14 = nullptr;                  // "手工单号"
    QLineEdit *sNameEdt = nullptr;                    // "印件名称"
    widgets::DbDateEdit *DBDateTimeEditEh4 = nullptr; // "上报时间"
    QLineEdit *BjEdt = nullptr;                       // "部件名称"
    QLineEdit *GxEdt = nullptr;                       // "工序名称"
    QLineEdit *GxStyleEdt = nullptr;                  // "工序详细"
    QLineEdit *DBEditEh13 = nullptr;                  // "总量"
    QLabel *Label59 = nullptr;                        // the unit beside the total
    QLineEdit *DBNumberEditEh1 = nullptr;             // "成本金额"

    std::array<QLineEdit *, Rows> WorkerIdEdts{};
    std::array<QToolButton *, Rows> WorkerBtns{};
    std::array<QLineEdit *, Rows> WorkerNameEdts{};
    std::array<QLineEdit *, Rows> MachineEdts{};
    std::array<QToolButton *, Rows> MachineBtns{};
    std::array<QLineEdit *, Rows> QtyEdts{};
    std::array<QLabel *, Rows> RateLabels{};
    std::array<QLineEdit *, Rows> RateEdts{};
    std::array<QLineEdit *, Rows> WageEdts{};
    QPushButton *QdBtn = nullptr;
    QPushButton *cancelBtn = nullptr;

    // Clears the operator rows' ids, names, quantities and wages, then fills the header and
    // row 1's proposal (the open quantity at the process item's rate).
    void prepare(const production::PreparedReport &p);
    // True once a report was stored since the last show.
    bool confirmed() const { return m_confirmed; }

protected:
    void onFormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pickWorker(int row);
    void pickMachine(int row);
    void setWorker(int row, const QString &id, const QString &name);
    void updateRowStates();
    void showWage(int row);
    void clearRows(bool completely);
    production::OutputReport report() const;
    void confirm();
    bool m_confirmed = false;
};
