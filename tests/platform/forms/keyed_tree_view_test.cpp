// The tree view shows the tree's own model: adds, changes, removals, selection and the open
// state go both ways, a node whose children are not loaded yet can be opened, one whose children
// could not be read is read again when the user comes back to it, and a row that tells rather
// than names shows whole.
#include "platform/views/forms/keyed_tree_view.h"
#include "platform/views/image_list.h"
#include "support/qstring_printer.h"
#include "support/window_clicks.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <gtest/gtest.h>
#include <functional>

TEST(KeyedTreeView, ShowsTheTreesModelAsItChanges)
{
    KeyedTreeView view;
    KeyedTree &tree = view.tree();
    EXPECT_EQ(view.model(), tree.model()) << "the view copies nothing";
    EXPECT_EQ(view.selectionModel(), tree.selectionModel());
    tree.setImageList("ImageListTree");
    tree.add({}, "R", "Database", 1);
    tree.add("R", "I1", "Plant", 3);
    tree.add("I1", "M1", "Pump", 4);

    const QModelIndex plant = tree.indexOf("I1");
    EXPECT_EQ(view.model()->rowCount(), 1);
    EXPECT_EQ(view.model()->rowCount(plant), 1);
    EXPECT_FALSE(plant.data(Qt::DecorationRole).value<QIcon>().isNull());

    tree.setText("M1", "Big pump");
    EXPECT_EQ(tree.indexOf("M1").data().toString(), "Big pump");
    tree.remove("I1");
    EXPECT_EQ(view.model()->rowCount(tree.indexOf("R")), 0);
    tree.clear();
    EXPECT_EQ(view.model()->rowCount(), 0);
}

TEST(KeyedTreeView, SelectionAndExpansionGoBothWays)
{
    KeyedTreeView view;
    KeyedTree &tree = view.tree();
    tree.add({}, "R", "Database", 1);
    tree.add("R", "I1", "Plant", 3);
    tree.add("I1", "M1", "Pump", 4);

    QStringList selected;
    QObject::connect(&view, &KeyedTreeView::selectedNodeChanged,
                     [&selected](const QString &key) { selected.append(key); });
    tree.select("I1");
    EXPECT_EQ(view.currentIndex(), tree.indexOf("I1"));
    EXPECT_EQ(selected, QStringList({"I1"}));

    view.setCurrentIndex(tree.indexOf("M1"));   // as a click or an arrow key does
    EXPECT_EQ(tree.selectedKey(), "M1");

    tree.ensureVisible("M1");
    EXPECT_TRUE(view.isExpanded("I1"));
    EXPECT_TRUE(view.isExpanded("R"));

    QStringList collapsed;
    QObject::connect(&view, &KeyedTreeView::nodeCollapsed,
                     [&collapsed](const QString &key) { collapsed.append(key); });
    view.collapse(tree.indexOf("I1"));   // as the user's click on the expander does
    EXPECT_FALSE(tree.node("I1").expanded());
    EXPECT_EQ(collapsed, QStringList({"I1"}));
}

TEST(KeyedTreeView, NodesPutInAnotherOrderStayOpenAndSelected)
{
    KeyedTreeView view;
    KeyedTree &tree = view.tree();
    tree.add({}, "R", "Database", 1);
    tree.add("R", "I1", "Mill", 3);
    tree.add("I1", "M1", "Pump", 4);
    tree.add("R", "I2", "Yard", 3);
    tree.ensureVisible("M1");
    tree.select("M1");

    ASSERT_TRUE(tree.orderChildren("R", {"I2", "I1"}));
    EXPECT_EQ(view.model()->index(0, 0, tree.indexOf("R")).data().toString(), "Yard");
    EXPECT_TRUE(view.isExpanded("I1")) << "the moved plant is shown open as before";
    EXPECT_TRUE(tree.node("I1").expanded());
    EXPECT_EQ(view.currentIndex(), tree.indexOf("M1"));
}

TEST(KeyedTreeView, ANodeReachedWithTheKeyboardCountsAsClicked)
{
    KeyedTreeView view;
    KeyedTree &tree = view.tree();
    tree.add({}, "R", "Database", 1);
    tree.add("R", "I1", "Plant", 3);
    tree.add("I1", "M1", "Pump", 4);
    tree.add("I1", "M2", "Fan", 4);
    tree.ensureVisible("M2");
    view.resize(300, 300);
    view.show();

    QStringList clicked;
    QObject::connect(&view, &KeyedTreeView::nodeClicked,
                     [&clicked](const QString &key) { clicked.append(key); });
    tree.select("M1");   // the program's own choice is no click
    const auto press = [&view](Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    };
    press(Qt::Key_Down);
    press(Qt::Key_Down);   // past the last node: the selection stays
    press(Qt::Key_Up);
    press(Qt::Key_Home);
    EXPECT_EQ(clicked, QStringList({"M2", "M1", "R"}));
    EXPECT_EQ(tree.selectedKey(), "R");
}

TEST(KeyedTreeView, AViewOfAFilledTreeShowsItWhole)
{
    KeyedTree tree;
    tree.add({}, "R", "Database", 1);
    tree.add("R", "I1", "Plant", 3);
    tree.ensureVisible("I1");
    tree.select("I1");
    KeyedTreeView view(&tree);
    EXPECT_EQ(view.currentIndex(), tree.indexOf("I1"));
    EXPECT_TRUE(view.isExpanded("R"));
}

TEST(KeyedTreeView, ANodeWhoseChildrenArePendingOpensAndIsSelectedForItsLoad)
{
    KeyedTreeView view;
    KeyedTree &tree = view.tree();
    tree.add({}, "R", "Database", 1);
    tree.add("R", "I1", "Plant", 3);
    tree.add("R", "I2", "Yard", 3);
    tree.ensureVisible("I1");
    tree.setChildrenPending("I1", true);
    tree.select("R");
    view.resize(300, 200);
    view.show();
    QApplication::processEvents();

    // The branch indicator is drawn for a node that has children as far as the view knows.
    EXPECT_TRUE(view.model()->hasChildren(tree.indexOf("I1")));
    EXPECT_FALSE(view.model()->hasChildren(tree.indexOf("I2")));

    QStringList expanded;
    QObject::connect(&view, &KeyedTreeView::nodeExpanded, [&](const QString &key) {
        expanded << key;
        // The window loads the selected node, as the loaders do.
        if (tree.selectedKey() == key) {
            tree.add(key, "M1", "Pump", 4);
            tree.setChildrenPending(key, false);
        }
    });
    view.expand(tree.indexOf("I1"));   // a click on the indicator
    EXPECT_EQ(expanded, QStringList({"I1"}));
    EXPECT_EQ(tree.selectedKey(), "I1");
    EXPECT_EQ(tree.childCount("I1"), 1);
    EXPECT_TRUE(view.isExpanded("I1"));
}

namespace {

// Runs a function on each mouse press in a watched widget, before the widget has it.
class OnPress : public QObject {
public:
    explicit OnPress(std::function<void(QMouseEvent *)> run) : run(std::move(run)) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            run(static_cast<QMouseEvent *>(event));
        return false;
    }

private:
    std::function<void(QMouseEvent *)> run;
};

// A shown view of Database > Mill, Yard, whose plant Mill could not be read as the window
// loaded: the remark row stands under it, and reading it again adds its machine Pump, or finds
// the database still locked. The window of the view hears of the user's clicks and openings and
// reads the node itself or not, as the test asks.
class UnreadNodeView : public testing::Test {
protected:
    KeyedTreeView view;
    KeyedTree &tree = view.tree();
    QStringList reads;      // the node read again, each time, with what the window had heard
    QStringList heard;      // what the window heard: "clicked I1", "expanded I1"
    bool windowReads = false;   // the window reads the node itself, as it does every level
    bool stillLocked = false;   // a read finds the database locked again

    void SetUp() override
    {
        tree.add({}, "R", "Database", 1);
        tree.add("R", "I1", "Mill", 3);
        tree.add("R", "I2", "Yard", 3);
        showUnreadMill();
        const auto hear = [this](const char *what) {
            return [this, what](const QString &key) {
                heard << QString::fromLatin1(what) + QLatin1Char(' ') + key;
                if (windowReads && tree.selectedKey() == key && tree.isUnread(key))
                    readMill();
            };
        };
        QObject::connect(&view, &KeyedTreeView::nodeClicked, hear("clicked"));
        QObject::connect(&view, &KeyedTreeView::nodeExpanded, hear("expanded"));
        view.resize(300, 300);
        ASSERT_TRUE(WindowClicks::showWindow(&view));
    }

    // Mill unread and open to show its remark, and Yard selected.
    void showUnreadMill()
    {
        markMillUnread();
        tree.ensureVisible("I1");
        tree.setExpanded("I1", true);
        tree.select("I2");
    }
    void markMillUnread()
    {
        tree.markUnread("I1", "Locked by another program: Database", "locked", [this] {
            reads << QStringLiteral("read after ") + heard.join(QStringLiteral(", "));
            readMill();
        });
    }
    void readMill()
    {
        if (stillLocked) {
            markMillUnread();
            return;
        }
        tree.clearUnread("I1");
        tree.add("I1", "M1", "Pump", 4);
    }

    QModelIndex remarkRow() { return tree.model()->index(0, 0, tree.indexOf("I1")); }
    void clickArrowOf(const QString &key)
    {
        const QRect place = WindowClicks::placeOf(&view, tree.indexOf(key), key);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                          QPoint(place.left() - view.indentation() / 2, place.center().y()));
        UserEvents::settle();
    }
};

} // namespace

// The user's next click on the node reads it, after the window heard of it, once.
TEST_F(UnreadNodeView, AClickOnTheNodeReadsItAfterTheWindowHeardOfIt)
{
    ASSERT_TRUE(WindowClicks::clickNode(&view, "I1"));
    EXPECT_EQ(heard, QStringList({"clicked I1"}));
    EXPECT_EQ(reads, QStringList({"read after clicked I1"}));
    EXPECT_FALSE(tree.isUnread("I1"));
    EXPECT_EQ(tree.children("I1"), QStringList({"M1"}));
    // Read now, it is not read again.
    ASSERT_TRUE(WindowClicks::clickNode(&view, "I1"));
    EXPECT_EQ(reads.size(), 1);
}

// The remark stands for the node's children: a click on it is one on the node.
TEST_F(UnreadNodeView, AClickOnTheRemarkIsOneOnTheNode)
{
    const QRect place = WindowClicks::placeOf(&view, remarkRow(), "the remark");
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, place.center());
    UserEvents::settle();
    EXPECT_EQ(tree.selectedKey(), "I1");
    EXPECT_EQ(heard, QStringList({"clicked I1"}));
    EXPECT_EQ(reads, QStringList({"read after clicked I1"}));
    EXPECT_EQ(tree.children("I1"), QStringList({"M1"}));
}

// A window that tries to read the node as the button goes down has had its try for the click:
// while the database is still locked, the click costs one try, not two.
TEST_F(UnreadNodeView, AWindowThatReadsAsTheButtonGoesDownHasTheClicksOneTry)
{
    stillLocked = true;
    OnPress readOnPress([this](QMouseEvent *press) {
        if (view.keyAt(press->position().toPoint()) == QLatin1String("I1")) {
            reads << QStringLiteral("read as the button went down");
            readMill();
        }
    });
    view.viewport()->installEventFilter(&readOnPress);
    ASSERT_TRUE(WindowClicks::clickNode(&view, "I1"));
    EXPECT_EQ(reads, QStringList({"read as the button went down"}));
    EXPECT_TRUE(tree.isUnread("I1"));

    // The next click is another action: the press reads, and the view leaves it at that.
    stillLocked = false;
    ASSERT_TRUE(WindowClicks::clickNode(&view, "I1"));
    EXPECT_EQ(reads.size(), 2);
    EXPECT_EQ(tree.children("I1"), QStringList({"M1"}));
    view.viewport()->removeEventFilter(&readOnPress);
}

TEST_F(UnreadNodeView, OpeningTheNodeAgainWithItsArrowReadsIt)
{
    EXPECT_TRUE(view.isExpanded("I1")) << "the remark shows";
    clickArrowOf("I1");
    EXPECT_FALSE(view.isExpanded("I1"));
    EXPECT_TRUE(reads.isEmpty()) << "closing reads nothing";
    clickArrowOf("I1");
    EXPECT_TRUE(view.isExpanded("I1"));
    EXPECT_EQ(tree.selectedKey(), "I1") << "selected, as the loaders fill the selected node";
    EXPECT_EQ(reads, QStringList({"read after expanded I1"}));
    EXPECT_EQ(tree.children("I1"), QStringList({"M1"}));
}

// A node the keyboard newly reaches is the window's to read, as any node it comes to; the
// keyboard that opens an unread node reads it. The remark is no row the keyboard stops at.
TEST_F(UnreadNodeView, TheKeyboardThatOpensTheNodeReadsIt)
{
    tree.select("R");
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(tree.selectedKey(), "I1");
    EXPECT_EQ(heard, QStringList({"clicked I1"}));
    EXPECT_TRUE(reads.isEmpty());
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(tree.selectedKey(), "I2");

    QTest::keyClick(&view, Qt::Key_Up);
    QTest::keyClick(&view, Qt::Key_Left);
    EXPECT_FALSE(view.isExpanded("I1"));
    QTest::keyClick(&view, Qt::Key_Right);
    EXPECT_TRUE(view.isExpanded("I1"));
    EXPECT_EQ(reads, QStringList({"read after clicked I1, clicked I2, clicked I1, expanded I1"}));
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(tree.selectedKey(), "M1");
}

// A window that reads every level it opens has read the node when it heard of the click: the
// view does not read it a second time.
TEST_F(UnreadNodeView, ANodeTheWindowReadItselfIsNotReadAgain)
{
    windowReads = true;
    ASSERT_TRUE(WindowClicks::clickNode(&view, "I1"));
    EXPECT_TRUE(reads.isEmpty());
    EXPECT_EQ(tree.children("I1"), QStringList({"M1"}));
}

// A node whose own text says that its children could not be read (the root of a locked
// database) is read before the window hears of the click, so that the window shows its new text.
TEST_F(UnreadNodeView, ANodeThatSaysItselfIsReadBeforeTheWindowHearsOfIt)
{
    tree.setText("R", "Locked by another program: Database");
    tree.markUnread("R", {}, "locked", [this] {
        reads << QStringLiteral("read after ") + heard.join(QStringLiteral(", "));
        tree.setText("R", "Database");
        tree.clearUnread("R");
    });
    QString textHeard;
    QObject::connect(&view, &KeyedTreeView::nodeClicked,
                     [&](const QString &key) { textHeard = tree.node(key).text(); });
    ASSERT_TRUE(WindowClicks::clickNode(&view, "R"));
    EXPECT_EQ(reads, QStringList({"read after "}));
    EXPECT_EQ(textHeard, "Database");
}

// A row that tells the user something is shown whole however narrow the view: its text wraps to
// the view's width, without a sideways scroll bar, also where the column is as wide as its
// widest row; the other rows keep one height.
TEST(KeyedTreeView, ARowThatTellsShowsItsWholeTextInANarrowView)
{
    const QString locked = QStringLiteral("Locked by another program: Measurements of the north site");
    for (const bool columnFitsRows : {false, true}) {
        KeyedTreeView view;
        KeyedTree &tree = view.tree();
        if (columnFitsRows) {
            view.header()->setSectionResizeMode(QHeaderView::ResizeToContents);
            view.header()->setStretchLastSection(false);
        }
        tree.add({}, "R", locked, 1);
        tree.add("R", "I1", "Mill", 3);
        tree.ensureVisible("I1");
        tree.setWrapped("R", true);
        view.resize(160, 200);
        ASSERT_TRUE(WindowClicks::showWindow(&view));
        UserEvents::settle();

        const QRect root = view.visualRect(tree.indexOf("R"));
        const QRect plant = view.visualRect(tree.indexOf("I1"));
        const int textWidth = view.viewport()->width() - view.indentation() - 2 * view.iconSize().width();
        const QRect needed = view.fontMetrics().boundingRect(QRect(0, 0, textWidth, 1000),
                                                             Qt::TextWordWrap, locked);
        EXPECT_GE(root.height(), needed.height()) << "column fits rows: " << columnFitsRows;
        EXPECT_GT(root.height(), 2 * plant.height() - 2);
        EXPECT_LE(root.right(), view.viewport()->width());
        EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);

        // Read at last: one height again.
        tree.setText("R", "Database");
        tree.setWrapped("R", false);
        UserEvents::settle();
        EXPECT_EQ(view.visualRect(tree.indexOf("R")).height(), plant.height());
    }
}

TEST(TreeImageList, HoldsEveryPositionOfTheTreePictures)
{
    const ImageList &list = ImageList::ImageListTree();
    EXPECT_EQ(list.count(), 71);
    for (int position : {1, 2, 3, 4, 5, 6, 8, 14, 20, 21, 22, 23, 25, 26, 27, 29, 30, 33, 34, 41,
                         52, 53, 56, 57, 58, 59, 60, 61, 62, 63, 65, 66, 67, 68, 69, 70, 71})
        EXPECT_FALSE(list.icon(position).isNull()) << position;
    EXPECT_TRUE(list.icon(72).isNull());
    EXPECT_EQ(ImageList::named("ImageListTree"), &list);
    EXPECT_EQ(ImageList::named("imagelisttree"), &list);
    EXPECT_EQ(ImageList::named("Other"), nullptr);
}

namespace {

// The mean colour of the opaque pixels of a picture.
QColor meanColour(const QIcon &icon)
{
    const QImage image = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() < 200)
                continue;
            r += c.red();
            g += c.green();
            b += c.blue();
            ++n;
        }
    return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
}

} // namespace

TEST(TreeImageList, TheAlarmPicturesShowTheirZoneColour)
{
    const ImageList &list = ImageList::ImageListTree();
    enum Zone { Ok, Warning, Danger };
    const struct {
        int position;
        Zone zone;
    } cases[] = {{20, Ok}, {21, Warning}, {22, Danger}, {60, Ok}, {59, Warning}, {58, Danger},
                 {29, Warning}, {30, Danger}};
    for (const auto &c : cases) {
        const QColor mean = meanColour(list.icon(c.position));
        switch (c.zone) {
        case Ok:
            EXPECT_GT(mean.green(), mean.red() + 40) << c.position;
            break;
        case Warning:
            EXPECT_GT(mean.red() + mean.green(), 2 * mean.blue() + 120) << c.position;
            break;
        case Danger:
            EXPECT_GT(mean.red(), mean.green() + 60) << c.position;
            break;
        }
    }
    EXPECT_NE(list.icon(20).cacheKey(), list.icon(23).cacheKey());
}
