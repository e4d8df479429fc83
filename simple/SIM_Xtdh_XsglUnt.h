#pragma once
// The simple edition's navigation page: the steps of its work flow as picture buttons, and the
// master-data entries as links. Every control executes an action of the main window and follows
// that action's enabled state.
#include <QWidget>

namespace simart {
class PictureButton;
class LinkLabel;
} // namespace simart

class TSIM_Xtdh_XsglFrm : public QWidget
{
    Q_OBJECT
public:
    explicit TSIM_Xtdh_XsglFrm(QWidget *parent = nullptr);

    QWidget *SetPosPnl = nullptr;
    simart::PictureButton *Image1 = nullptr;  // job tickets
    simart::PictureButton *Image3 = nullptr;  // customers
    simart::PictureButton *Image5 = nullptr;  // outsourcing
    simart::PictureButton *Image6 = nullptr;  // purchase receipts
    simart::PictureButton *Image7 = nullptr;  // production requisition
    simart::PictureButton *Image8 = nullptr;  // purchase orders
    simart::PictureButton *Image9 = nullptr;  // delivery notes
    simart::PictureButton *Image10 = nullptr; // product receipts
    simart::PictureButton *Image11 = nullptr; // delivery-note details
    simart::PictureButton *Image12 = nullptr; // product stock
    simart::PictureButton *Image20 = nullptr; // material stock
    simart::PictureButton *Image21 = nullptr; // warehouse issue
    simart::PictureButton *Image24 = nullptr; // delivery plan
    simart::LinkLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr,
                      *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr;

    // The main action each control executes, by the control's name (empty for none).
    static QString actionOf(const QString &controlName);
    // Binds the controls to the main window's actions again (after the main window changed).
    void bindActions();

    static QString className() { return QStringLiteral("TSIM_Xtdh_XsglFrm"); }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void placeSetPosPnl();
};

// Registers the navigation page under its class name as a navigation panel.
void RegisterSimNavigationWindows();
