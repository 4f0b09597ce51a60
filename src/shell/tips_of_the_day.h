// The tips of the tip-of-the-day window: the tips file of the user-interface language beside the
// program (one tip a line), its default content, the per-user "Options" settings and the choice
// of the tip to show.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace TipOfTheDay {

// The tips file of a language number: the program folder and "Tavrel_TIP<n>.txt".
QString TipsFilePath(int language);

// The seven tips of the default file, in order.
const QStringList &DefaultTips();

// Writes the default tips file (Windows-1252, CR LF after every tip), replacing a file of that
// name. False when it cannot be written.
[[nodiscard]] bool CreateTipsFile(const QString &path);

// "Options" "Show Tips at Startup": the start-up shows the window when the value is 1
// (default 1; a text that is no number counts as the default).
bool ShowTipsAtStartup();
void SetShowTipsAtStartup(bool show);

// Whether the tips file has another length than the one seen last ("Options" "Show Tips file
// lenght", a text that is no number counting as another length); a new length is stored.
bool NoteFileLength(qint64 length);

// The tips of one file and the one shown.
class Tips {
public:
    // Gives a number from 0 up to (but not including) 1.
    using RandomSource = std::function<double()>;
    explicit Tips(RandomSource random = {});

    // Reads the file, one tip a line (empty lines included), and shows a random tip. False when
    // the path is empty or no file exists there; the tips read before stay then.
    [[nodiscard]] bool LoadTips(const QString &path);
    // The length in bytes of the file last read; 0 before any.
    qint64 FileLength() const { return fileLength; }

    void ShowRandomTip();
    void ShowFirstTip();
    // The tip shown, counted from 1; 0 while there are no tips.
    int CurrentTip() const { return current; }
    // The text of the tip shown; empty while there are no tips.
    QString CurrentText() const;
    const QStringList &AllTips() const { return tips; }

private:
    RandomSource random;
    QStringList tips;
    int current = 0;
    qint64 fileLength = 0;
};

} // namespace TipOfTheDay
