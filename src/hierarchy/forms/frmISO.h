// The vibration severity reference window: eight machine columns, their coloured bands and the
// boundary values, shown beside the alarm-limit panel; it takes no input and hands nothing back.
#pragma once

#include <QWidget>
#include <array>

class QLabel;

class frmISO : public QWidget {
    Q_OBJECT
public:
    // Shows the one window, owned by `owner` (it stays above it); a window already open is shown
    // again where it stands. The opener does not wait for it.
    static frmISO *ShowChart(QWidget &owner);

    explicit frmISO(QWidget *owner);
    ~frmISO() override;

    QLabel *Label4 = nullptr;                // title
    QLabel *Label2 = nullptr;                // unit of the boundaries
    std::array<QLabel *, 7> Label1{};       // boundary values, top row first
    std::array<QLabel *, 4> lblG{};         // hint areas of groups 1 to 4

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};
