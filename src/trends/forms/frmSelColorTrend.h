// The colour dialog of the trend windows: the seven colours every open trend window draws with,
// chosen from a palette, applied to all of them at once and saved as the colours new trend
// windows start with.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <array>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class frmTrend;

namespace TrendColours {

// One colour of a trend window: its list row (the element number), its text with the message
// number, the setting that stores it, its factory colour and the window's property.
struct Element {
    int message;
    const char *text;
    const char *key;
    quint32 factory;
    quint32 (frmTrend::*get)() const;
    void (frmTrend::*set)(quint32);
};

inline constexpr int ElementCount = 7;
const std::array<Element, ElementCount> &Elements();
// The element numbers in the order Save and Set default walk them (by setting name).
const std::array<int, ElementCount> &StoreOrder();

inline constexpr int SwatchCount = 56;
// The swatch values: six rows of eight preset colours (grey scale, red, orange, yellow, green,
// cyan, blue, magenta), then a row of eight system colours.
const std::array<quint32, SwatchCount> &Palette();
// The lowest swatch holding the colour; 0 when none does.
int SwatchOf(quint32 colour);
// A colour as the settings store keeps it: decimal text of the signed 32-bit value.
QString StoredText(quint32 colour);

} // namespace TrendColours

class frmSelColorTrend : public QDialog {
    Q_OBJECT
public:
    // The dialog loads itself (captions, list, palette) and joins the loaded windows.
    explicit frmSelColorTrend(QWidget *owner = nullptr);
    ~frmSelColorTrend() override;

    // Shows the one dialog, modeless with `owner` as owner; an open one comes to the front.
    static frmSelColorTrend *Open(QWidget *owner);
    // The main window's colour command: opens the dialog when the active child window is a
    // trend window; nothing for any other window.
    static void ShowTrendColors(QObject *activeChild, QWidget *owner);

    // Puts the highlight frame on the lowest swatch holding the colour (swatch 0 when none).
    void SelectColor(quint32 colour);

    QListWidget *list() const { return List1; }
    QLabel *swatch(int index) const { return lblColor[size_t(index)]; }
    QWidget *highlight() const { return Shape2; }
    QPushButton *setDefaultButton() const { return cmdSetDefault; }
    QPushButton *saveButton() const { return cmdSave; }
    QPushButton *exitButton() const { return cmdOK; }

public slots:
    // Escape closes the dialog as Exit does.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    void List1_Click();
    void lblColor_Click(int index);
    void cmdSave_Click();
    void cmdSetDefault_Click();
    int selectedElement() const;
    void placeHighlight(int swatchIndex);

    QListWidget *List1 = nullptr;
    QFrame *Frame1 = nullptr;
    std::array<QLabel *, TrendColours::SwatchCount> lblColor{};
    QWidget *Shape2 = nullptr;
    QLabel *lblSystem = nullptr;
    QPushButton *cmdSetDefault = nullptr, *cmdSave = nullptr, *cmdOK = nullptr;
    // A swatch click or Set default is walking the trend windows.
    bool applying = false;
};
