#pragma once
// «Анализ уровней»: the Birge–Sponer analysis of the levels the statistics window lists, a tool
// window of its own with the plot of the spacings and the constants beside the Morse values.
#include <QWidget>
#include <vector>

#include "physics/birgesponer.h"

class QLabel;

// The plot, drawn by diagram/levelanalysis.h at the window's size.
class AnalysisPlot : public QWidget {
public:
    explicit AnalysisPlot(QWidget *parent);
    void SetAnalysis(const BirgeSponerAnalysis &shown);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BirgeSponerAnalysis analysis;
};

class TformAnalysis : public QWidget {
public:
    // Floats over `owner`, as the statistics window does.
    explicit TformAnalysis(QWidget *owner);
    // The analysis of `levels`, beside the constants of `model`, the well they were found in.
    void ShowAnalysis(const std::vector<VibrationalLevel> &levels, const MorseModel &model);
    // The text under the plot: the line and the constants, or why there is no line.
    QString Text() const;
    const BirgeSponerAnalysis &Analysis() const { return analysis; }

private:
    AnalysisPlot *plot;
    QLabel *text;
    BirgeSponerAnalysis analysis;
};
