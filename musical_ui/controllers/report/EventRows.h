#pragma once

#include <QString>

#include <vector>

class QTextDocument;

namespace vell::qt {

// The body rows of the report's event tables, written into the document directly instead of
// through Qt's HTML parser. The parser matches the style sheet against every cell and each of
// its parents and then sets the cell's formats one by one, which took more of an export's
// time than laying out the document; here each row is read from the one form the report
// writes its event rows in, and its cells are given the formats the parser gives the cells of
// a few rows of that form, parsed with the report's own style sheet. A table any of whose
// rows is of another form, or holds text the parser would change (spaces at its ends or in a
// run, line breaks, control characters), is left to the parser whole, as is a last row that
// ends in an empty cell.
class EventRows {
public:
    // The rows of the HTML's event tables that can be written directly; the rest of the HTML
    // is Skeleton().
    explicit EventRows(const QString& html);

    // The HTML without the body rows taken out, or the HTML itself when none are.
    const QString& Skeleton() const { return skeleton_; }
    // The tables whose rows are taken out.
    std::size_t TableCount() const { return tables_.size(); }

    // document: parsed from Skeleton(), not laid out. Puts the rows into their tables, after
    // the head (and before a last row the skeleton keeps), with the formats the parser gives
    // them; false, with the document in an unknown state, when its tables are not those the
    // skeleton was made with.
    bool WriteInto(QTextDocument& document) const;

    // A run of a cell's text in one format; an image's run is its name.
    enum class Kind { kText, kBold, kMuted, kIcon, kNotehead };
    struct Run {
        Kind kind;
        QString text;
    };
    static constexpr int kColumns = 6;
    struct Row {
        bool first; // of the row class that begins the table (rowA), else rowB
        std::vector<Run> cells[kColumns];
    };

private:
    struct Table {
        // Among the HTML's tables, in their order (all stand in the body).
        int index;
        // Whether the skeleton keeps the table's last row, after the rows taken out.
        bool lastKept;
        std::vector<Row> rows;
    };

    QString skeleton_;
    // The HTML's head and the head of its event tables, for the rows whose formats are read.
    QString head_;
    QString tableHead_;
    std::vector<Table> tables_;
};

} // namespace vell::qt
