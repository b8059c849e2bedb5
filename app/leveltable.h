#pragma once
// The table of the levels the automatic search found: the statistics window's grid in
// the program, a plain list of rows in tests.
#include <QString>
#include <QStringList>
#include <QList>

// The columns: the running label of the level (0), its energy (1) and its v (2), the number of
// nodes of its wave function. The window shows v between the other two.
constexpr int kLevelColumns = 3;

class LevelTable {
public:
    virtual ~LevelTable() = default;
    virtual int RowCount() const = 0;
    // Rows added are empty; rows removed are gone.
    virtual void SetRowCount(int rows) = 0;
    virtual QString Cell(int column, int row) const = 0;
    virtual void SetCell(int column, int row, const QString &text) = 0;
};

// Text cells, row 0 being the header.
class PlainLevelTable : public LevelTable {
public:
    explicit PlainLevelTable(int rows = 2) { SetRowCount(rows); }
    int RowCount() const override { return int(cells.size()); }
    void SetRowCount(int rows) override { cells.resize(rows < 0 ? 0 : rows, QStringList(kLevelColumns)); }
    QString Cell(int column, int row) const override { return cells.value(row).value(column); }
    void SetCell(int column, int row, const QString &text) override
    {
        if (row >= 0 && row < cells.size() && column >= 0 && column < kLevelColumns)
            cells[row][column] = text;
    }

private:
    QList<QStringList> cells;
};
