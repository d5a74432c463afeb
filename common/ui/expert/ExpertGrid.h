#pragma once
// The message grids of both expert windows: row 0 the headers, the message rows below it; not
// edited in place; the first columns look fixed. A program's grid gives its texts by cell and
// says which columns run left and what colour a cell's text has.

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

class ExpertGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Grid terms: row 0 is the header row, RowCount() counts it.
    int RowCount() const { return rowCount() + 1; }
    // The text of grid cell (`column`, `row`); row 0 gives the header.
    virtual QString cell(int column, int row) const = 0;
    // `count` empty rows put in at grid row `row`; `count` rows taken out from grid row `row` on.
    virtual void insertGridRows(int row, int count) = 0;
    virtual void removeGridRows(int row, int count) = 0;
    // The texts of grid row `row` are all empty; they are emptied.
    virtual bool rowEmpty(int row) const = 0;
    virtual void clearRow(int row) = 0;

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

protected:
    // `headers` names the columns; the first `fixedColumns` look fixed; the `leftColumns` run
    // left, the others are centred.
    ExpertGridModel(QStringList headers, int fixedColumns, QList<int> leftColumns, QObject* parent);
    const QString& header(int column) const;
    // The colour of a cell's text; nothing for the usual one.
    virtual QVariant foreground(int /*column*/, int /*row*/) const { return {}; }

private:
    QStringList headers_;
    int fixedColumns_;
    QList<int> leftColumns_;
};
