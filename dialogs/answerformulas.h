#pragma once
// The answer pictures of the control questions: which formula each shows and at what size.
#include <QPixmap>
#include <QSize>

#include "dialogs/formula.h"

// Questions are numbered 1..10 and answers 0..3 (а..г). Questions 4 and 5 have no pictures.
bool HasAnswerPictures(int question);
QSize AnswerPictureSize(int question, int answer);
formula::NodePtr AnswerFormula(int question, int answer);
// The picture, set in one font size for all four answers of the question, with `pixelRatio`
// device pixels to each of its pixels.
QPixmap AnswerPicture(int question, int answer, qreal pixelRatio = 1);
