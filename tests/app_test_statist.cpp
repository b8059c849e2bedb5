// The statistics grid as a LevelTable: row 0 and column 0 stay fixed (the button face, not
// selectable) however the rows come and go, the other cells stay plain, and rows added are empty.
#include <QAction>
#include <QPalette>
#include <QTableWidget>
#include <QWidget>
#include <gtest/gtest.h>

#include "app/formstatist.h"

namespace {
void ExpectCellsStyled(const TformStatist &statist, const char *step)
{
    SCOPED_TRACE(step);
    const QTableWidget *grid = statist.StringGrid1();
    const QBrush face = statist.palette().brush(QPalette::Button);
    for (int row = 0; row < grid->rowCount(); ++row) {
        for (int column = 0; column < grid->columnCount(); ++column) {
            SCOPED_TRACE(testing::Message() << "row " << row << ", column " << column);
            const QTableWidgetItem *item = grid->item(row, column);
            if (row == 0 || column == 0) {
                ASSERT_NE(item, nullptr);
                EXPECT_EQ(item->background(), face);
                EXPECT_EQ(item->flags(), Qt::ItemIsEnabled);
            } else if (item) {
                EXPECT_NE(item->background(), face);
                EXPECT_TRUE(item->flags() & Qt::ItemIsSelectable);
            }
        }
    }
}
} // namespace

TEST(StatisticsTable, FixedCellsStayFixedAsRowsComeAndGo)
{
    QWidget mainWindow;
    QAction statItem;
    statItem.setCheckable(true);
    TformStatist statist(&mainWindow, &statItem);
    ExpectCellsStyled(statist, "as made");

    const struct {
        const char *step;
        int rows;     // asked for
        int expected; // held: never fewer than the header
    } steps[] = {
        {"grown", 6, 6}, {"cut", 3, 3}, {"regrown", 9, 9}, {"one row at a time", 10, 10}, {"to the header", 1, 1},
        {"to nothing", 0, 1}, {"below nothing", -4, 1}, {"grown from the header", 300, 300}, {"cut to two", 2, 2},
    };
    for (const auto &s : steps) {
        const int before = statist.RowCount();
        statist.SetRowCount(s.rows);
        ASSERT_EQ(statist.RowCount(), s.expected) << s.step;
        // Rows added are empty, also where a row cut before had text.
        for (int row = std::min(before, s.expected); row < s.expected; ++row)
            for (int column = 0; column < 2; ++column)
                EXPECT_EQ(statist.Cell(column, row), QString()) << s.step << ": row " << row << ", column " << column;
        // Every cell written, as the search writes them, including the fixed ones.
        for (int row = 0; row < s.expected; ++row)
            for (int column = 0; column < 2; ++column)
                statist.SetCell(column, row, QStringLiteral("%1,%2").arg(column).arg(row));
        ExpectCellsStyled(statist, s.step);
        EXPECT_EQ(statist.Cell(1, s.expected - 1), QStringLiteral("1,%1").arg(s.expected - 1)) << s.step;
    }
}
