// The results box of the create-database wizard as the server builders see it: a text that a
// builder replaces or appends to, one step line at a time.
#pragma once

#include <QString>

class ResultLog {
public:
    virtual ~ResultLog() = default;

    // Puts text in place of everything the box holds.
    virtual void replace(const QString &text) = 0;
    // Adds text after what the box holds.
    virtual void append(const QString &text) = 0;
    virtual QString text() const = 0;
};

// A results box that only keeps its text: for builds without a window, and for tests.
class MemoryResultLog final : public ResultLog {
public:
    void replace(const QString &text) override { m_text = text; }
    void append(const QString &text) override { m_text += text; }
    QString text() const override { return m_text; }

private:
    QString m_text;
};

// The end of every step line.
inline const QString CrLf = QStringLiteral("\r\n");
