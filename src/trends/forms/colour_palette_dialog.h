// The colour dialog the trend-like windows share: a list of the colours a kind of window draws
// with, a palette of 56 swatches with a frame on the selected colour's swatch, and Set default,
// Save and Exit. A swatch click applies the colour to every open window of the kind at once;
// Save stores the first window's colours as those new windows start with.
#pragma once

#include "platform/windows/forms_registry.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <array>
#include <span>
#include <utility>
#include <vector>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

namespace ColourPalette {

inline constexpr int SwatchCount = 56;
// The swatch values: six rows of eight preset colours (grey scale, red, orange, yellow, green,
// cyan, blue, magenta), then a row of eight system colours.
const std::array<quint32, SwatchCount> &Palette();
// The lowest swatch holding the colour; 0 when none does.
int SwatchOf(quint32 colour);
// A colour as the settings store keeps it: decimal text of the signed 32-bit value.
QString StoredText(quint32 colour);

// One colour of a kind of window: its list text with the message number, the setting that
// stores it and its built-in colour.
struct Element {
    int message;
    const char *text;
    const char *key;
    quint32 builtIn;
};

// What a dialog colours: the name under which the dialog joins the loaded windows, the name of
// the windows it colours, the settings section of their colours, the elements in list order
// and the order in which Save and Set default walk them (by setting name).
struct Kind {
    QString dialogName;
    QString windowName;
    QString section;
    std::vector<Element> elements;
    std::vector<int> storeOrder;
};

// One colour of the windows of class `Window`: the element and the window's property.
template <class Window>
struct WindowElement {
    Element shared;
    quint32 (Window::*get)() const;
    void (Window::*set)(quint32);
};

} // namespace ColourPalette

class ColourPaletteDialog : public QDialog {
    Q_OBJECT
public:
    ~ColourPaletteDialog() override;

    // Puts the frame on the lowest swatch holding the colour (swatch 0 when none).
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
    // A modeless tool window owned by `owner`. The subclass calls Form_Load at the end of its
    // own construction, once the members below answer.
    ColourPaletteDialog(QWidget *owner, ColourPalette::Kind kind);
    // Captions, the list of elements with the first selected, Save disabled, and the frame on
    // the first element's colour; the dialog joins the loaded windows.
    void Form_Load();

    // Whether a loaded window of the kind's name is one this dialog colours.
    virtual bool colours(const QObject *window) const = 0;
    virtual quint32 colourOf(const QObject *window, int element) const = 0;
    virtual void setColour(QObject *window, int element, quint32 colour) = 0;
    // After a swatch or Set default changed a window's colours.
    virtual void recoloured(QObject *) {}

    // Shows the one dialog of its class, loaded as `dialogName`, modeless with `owner` as owner;
    // an open one comes to the front with its state.
    template <class Dialog>
    static Dialog *showOne(const QString &dialogName, QWidget *owner)
    {
        auto *dialog = Forms::firstLoaded<Dialog>(dialogName);
        if (!dialog)
            dialog = new Dialog(owner);
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
        return dialog;
    }
    // Whether the window was loaded under `windowName`, in any case.
    static bool loadedAs(const QObject *window, const QString &windowName);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void List1_Click();
    void lblColor_Click(int index);
    void cmdSave_Click();
    void cmdSetDefault_Click();
    int selectedElement() const;
    void placeHighlight(int swatchIndex);
    // The open windows of the kind, in the order they were loaded.
    QList<QPointer<QObject>> openWindows() const;
    QObject *firstWindow() const;

    ColourPalette::Kind kind;
    QListWidget *List1 = nullptr;
    QFrame *Frame1 = nullptr;
    std::array<QLabel *, ColourPalette::SwatchCount> lblColor{};
    QWidget *Shape2 = nullptr;
    QLabel *lblSystem = nullptr;
    QPushButton *cmdSetDefault = nullptr, *cmdSave = nullptr, *cmdOK = nullptr;
    // A swatch click or Set default is walking the windows.
    bool applying = false;
};

// The colour dialog of the windows of class `Window`, whose colours are the properties the
// elements name (in list order; the kind's own element list is filled from them).
template <class Window>
class WindowColourDialog : public ColourPaletteDialog {
protected:
    using Elements = std::span<const ColourPalette::WindowElement<Window>>;

    WindowColourDialog(QWidget *owner, ColourPalette::Kind kind, Elements windowElements)
        : ColourPaletteDialog(owner, withElements(std::move(kind), windowElements)),
          elements(windowElements)
    {
    }

    bool colours(const QObject *window) const override
    {
        return qobject_cast<const Window *>(window) != nullptr;
    }
    quint32 colourOf(const QObject *window, int element) const override
    {
        return (static_cast<const Window *>(window)->*elements[size_t(element)].get)();
    }
    void setColour(QObject *window, int element, quint32 colour) override
    {
        (static_cast<Window *>(window)->*elements[size_t(element)].set)(colour);
    }

private:
    static ColourPalette::Kind withElements(ColourPalette::Kind kind, Elements windowElements)
    {
        for (const ColourPalette::WindowElement<Window> &element : windowElements)
            kind.elements.push_back(element.shared);
        return kind;
    }

    Elements elements;
};
