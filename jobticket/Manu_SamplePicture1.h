#pragma once
// The sample card of a printed item ("样图"): layout facts, the material and post-press work, the
// date the sample went out and its picture, one card per item. The printed-item picker writes
// the item's six values and shows it modally; a card not there yet is started from them, and
// closing a new one unsaved asks whether to keep it.
#include "core/FormatAllBillEdtFrm.h"
#include <QDateTime>

class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

class TManu_SamplePicture1Frm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
    Q_PROPERTY(QString CardProductId MEMBER CardProductId)
    Q_PROPERTY(QString CardProductName MEMBER CardProductName)
    Q_PROPERTY(QString CardProductStyle MEMBER CardProductStyle)
    Q_PROPERTY(QString CardCustomerId MEMBER CardCustomerId)
    Q_PROPERTY(QString CardCustomerName MEMBER CardCustomerName)
    Q_PROPERTY(QString CardMemo MEMBER CardMemo)
public:
    explicit TManu_SamplePicture1Frm(QWidget *parent = nullptr);

    QString CardProductId, CardProductName, CardProductStyle, CardCustomerId, CardCustomerName, CardMemo;

    enum class State { Browsing, Inserting, Editing };
    State state() const { return m_state; }

    QLineEdit *CustomerNameEdt = nullptr, *CustomerIdEdt = nullptr, *CpNameEdt = nullptr, *CpIdEdt = nullptr,
              *CpStyleEdt = nullptr;
    QLineEdit *CutSizeEdt = nullptr, *PiecesEdt = nullptr, *AccessoryEdt = nullptr, *MatNameEdt = nullptr,
              *GxEdt = nullptr, *MemoEdt = nullptr, *SentDateEdt = nullptr;
    QToolButton *AccessoryBtn = nullptr, *MatBtn = nullptr, *GxBtn = nullptr;
    QGroupBox *PictureBox = nullptr;
    QLabel *Image1 = nullptr;
    QToolButton *LoadBtn = nullptr, *SaveBtn = nullptr, *CloseBtn = nullptr;

    // The picture loaded and not yet saved (empty: none).
    QByteArray pendingPicture() const { return m_picture; }

    void PickMaterial(bool accessory);
    void PickProcesses();
    void LoadPicture();
    // Writes the card; false when a value is refused (the message said why).
    bool Save();
    void reject() override;

protected:
    void onFormShow() override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A new card still unsaved asks first; false when the window stays open.
    bool mayClose();
    void showPicture(const QByteArray &bytes);
    void setState(State s);
    State m_state = State::Browsing;
    QByteArray m_picture;
    QString m_materialId;
    QDateTime m_madeAt;
    QString m_madeBy;
};
