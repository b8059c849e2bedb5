/*
 * Builds the formula trees behind the answer pictures from the node constructors of the formula
 * namespace. A table pairs each answer's picture size with a function that makes its tree. A
 * request for a picture finds the entry, works out one font size that suits all four answers of
 * the question, then makes the tree again and renders it. Only the table is kept between calls;
 * trees are rebuilt each time. The rows of questions 4 and 5 are empty and hold null function
 * pointers, so HasAnswerPictures has to be asked first.
 */
#include "dialogs/answerformulas.h"

#include <algorithm>
#include <array>

using namespace formula;

namespace {

// Largest font for the pictures; smaller when a question's pictures would not hold it.
constexpr int LargestSize = 22;

// U+2212, the glyph whose ink the typesetter measures to place fraction bars; an ASCII hyphen
// would be shorter and sit at another height.
const QString Minus = QStringLiteral("\u2212");
const QString Dash = QStringLiteral("\u2013");

NodePtr Power(const QString &exponent) { return Sup(Num(QStringLiteral("10")), Num(exponent)); }
NodePtr Range(NodePtr from, NodePtr to) { return Row({from, Op(Dash), to}); }
// Both exponents must be negative: the sign is stripped and Minus put in its place, so -8 becomes
// "−8". A positive 3 would come out as "−-3".
NodePtr PowerRange(int from, int to)
{
    return Range(Power(Minus + QString::number(-from)), Power(Minus + QString::number(-to)));
}
NodePtr PlainRange(const char *from, const char *to) { return Range(Num(from), Num(to)); }

// A letter index is set italic, while the overload for numbers sets it upright.
NodePtr Indexed(const QString &letter, const QString &index) { return Sub(Var(letter), Var(index)); }
NodePtr Indexed(const QString &letter, int index) { return Sub(Var(letter), Num(QString::number(index))); }

NodePtr Half(bool small) { return Frac(Num(QStringLiteral("1")), Num(QStringLiteral("2")), small); }
NodePtr TwoPi() { return Row({Num(QStringLiteral("2")), Num(QStringLiteral("\u03C0"))}); }

// Masses of the two atoms.
NodePtr M1() { return Indexed(QStringLiteral("M"), 1); }
NodePtr M2() { return Indexed(QStringLiteral("M"), 2); }
NodePtr MassSum() { return Row({M1(), Op(QStringLiteral("+")), M2()}); }

// Frequency of the harmonic vibration: ν with the index e.
NodePtr Nu() { return Var(QStringLiteral("\u03BD")); }
NodePtr NuE() { return Indexed(QStringLiteral("\u03BD"), QStringLiteral("e")); }
NodePtr KE() { return Indexed(QStringLiteral("k"), QStringLiteral("e")); }

NodePtr Level() { return Row({Indexed(QStringLiteral("E"), QStringLiteral("n")), Op(QStringLiteral("="))}); }
NodePtr Quantum() { return Row({Var(QStringLiteral("h")), Nu()}); }
// (n + 1) or (n + ½)
NodePtr Shifted(bool half)
{
    // The half is a small fraction, with both parts at script size, which keeps the bracket around
    // it from growing as much as a full fraction would make it.
    return Paren(Row({Var(QStringLiteral("n")), Op(QStringLiteral("+")), half ? Half(true) : Num(QStringLiteral("1"))}));
}
// hν(n + …)
NodePtr Oscillator(bool half) { return Row({Quantum(), Shifted(half)}); }
// xₑhν(n + …)²
NodePtr Anharmonic(bool half)
{
    // Only the bracket carries the square; the quantum before it is a separate item of the row.
    return Row({Indexed(QStringLiteral("x"), QStringLiteral("e")), Quantum(),
                Sup(Shifted(half), Num(QStringLiteral("2")))});
}

// U(q) = Dₑ(1 ± e^(…))
NodePtr Morse(const QString &sign, NodePtr exponent, bool squared)
{
    // The exponent is one node, so a whole row such as −βq is raised together. Squaring below
    // wraps the finished bracket in a new node and leaves the old one unchanged, as nodes are
    // shared and const.
    NodePtr bracket = Paren(Row({Num(QStringLiteral("1")), Op(sign), Sup(Var(QStringLiteral("e")), exponent)}));
    if (squared)
        bracket = Sup(bracket, Num(QStringLiteral("2")));
    return Row({Var(QStringLiteral("U")), Paren(Var(QStringLiteral("q"))), Op(QStringLiteral("=")),
                Indexed(QStringLiteral("D"), QStringLiteral("e")), bracket});
}
NodePtr BetaQ(const QString &prefix)
{
    // The prefix goes in as upright text and not as an operator, so the minus of "−2" gets no
    // space around it.
    return Row({Num(prefix), Var(QStringLiteral("\u03B2")), Var(QStringLiteral("q"))});
}

// The size is in logical pixels. Because make is a plain function pointer, the lambdas in the
// table cannot capture anything.
struct Answer {
    int width, height;
    NodePtr (*make)();
};

const std::array<std::array<Answer, 4>, 10> &Answers()
{
    // Rows follow the question numbers less one, and entries within a row follow the answer
    // numbers. The two empty rows hold the places of questions 4 and 5; without them question 6
    // would be looked up in the row of question 8.
    static const std::array<std::array<Answer, 4>, 10> answers{{
        {{{106, 32, [] { return PowerRange(-8, -7); }},
          {106, 32, [] { return PowerRange(-5, -4); }},
          {58, 28, [] { return PlainRange("1", "10"); }},
          {108, 28, [] { return PlainRange("100", "1000"); }}}},
        {{{106, 32, [] { return PowerRange(-7, -6); }},
          {106, 32, [] { return PowerRange(-2, -1); }},
          {106, 32, [] { return PowerRange(-4, -3); }},
          {84, 28, [] { return PlainRange("10", "100"); }}}},
        {{{106, 32, [] { return PowerRange(-7, -6); }},
          {106, 32, [] { return PowerRange(-2, -1); }},
          {106, 32, [] { return PowerRange(-5, -3); }},
          {58, 28, [] { return PlainRange("1", "10"); }}}},
        {},
        {},
        {{{140, 34, [] { return Row({Var("M"), Op("="), MassSum()}); }},
          {150, 40, [] { return Row({Var("M"), Op("="), Sqrt(Row({M1(), M2()}))}); }},
          {186, 62, [] { return Row({Var("M"), Op("="), Half(false), Paren(MassSum())}); }},
          {146, 68, [] { return Row({Var("M"), Op("="), Frac(Row({M1(), M2()}), MassSum())}); }}}},
        {{{132, 70, [] { return Row({NuE(), Op("="), Frac(Num("1"), TwoPi()), Thin(), Sqrt(Frac(KE(), Var("M")))}); }},
          {126, 70, [] { return Row({NuE(), Op("="), TwoPi(), Thin(), Sqrt(Frac(KE(), Var("M")))}); }},
          {140, 42, [] { return Row({NuE(), Op("="), TwoPi(), Thin(), Sqrt(Row({KE(), Var("M")}))}); }},
          {134, 70, [] { return Row({NuE(), Op("="), Frac(Num("1"), TwoPi()), Thin(), Sqrt(Frac(Var("M"), Var("k")))}); }}}},
        {{{86, 36, [] { return Row({Level(), Quantum()}); }},
          {144, 36, [] { return Row({Level(), Oscillator(false)}); }},
          {150, 36, [] { return Row({Level(), Oscillator(true)}); }},
          {94, 36, [] { return Row({Level(), Quantum(), Var("n")}); }}}},
        {{{200, 38, [] { return Morse("+", Row({Num(Minus), Var("\u03B2"), Var("q")}), true); }},
          {198, 38, [] { return Morse(Minus, Row({Num(Minus), Var("\u03B2"), Var("q")}), true); }},
          {198, 38, [] { return Morse("+", BetaQ(Minus + "2"), false); }},
          {190, 38, [] { return Morse(Minus, Row({Var("\u03B2"), Var("q")}), true); }}}},
        {{{236, 38, [] { return Row({Level(), Quantum(), Var("n"), Op(Minus), Anharmonic(true)}); }},
          {282, 38, [] { return Row({Level(), Oscillator(false), Op(Minus), Anharmonic(false)}); }},
          {290, 38, [] { return Row({Level(), Oscillator(true), Op("+"), Anharmonic(true)}); }},
          {290, 38, [] { return Row({Level(), Oscillator(true), Op(Minus), Anharmonic(true)}); }}}},
    }};
    return answers;
}

// Both lookups are checked: question 0 or 11, or answer 4, throws std::out_of_range. Questions 4
// and 5 pass the check and yield an entry of size 0 by 0 without a maker.
const Answer &AnswerOf(int question, int answer) { return Answers().at(question - 1).at(answer); }

// One size for the four pictures of a question, so that they read alike side by side.
int QuestionSize(int question)
{
    int size = LargestSize;
    // The size found so far is the ceiling for the next answer, so it can only fall. If the
    // answers alone would take 22, 18, 20 and 22, the third is tried from 18 downwards and the
    // question ends at 18.
    for (int answer = 0; answer < 4; ++answer)
        size = std::min(size, FitSize(*AnswerFormula(question, answer), AnswerPictureSize(question, answer), size));
    return size;
}

} // namespace

// Has to agree with the empty rows of the table: a question reported here must have four makers.
bool HasAnswerPictures(int question) { return question >= 1 && question <= 10 && question != 4 && question != 5; }

QSize AnswerPictureSize(int question, int answer)
{
    const Answer &a = AnswerOf(question, answer);
    return {a.width, a.height};
}

// Calls the entry's pointer without a check, so the question must be one that has pictures.
NodePtr AnswerFormula(int question, int answer) { return AnswerOf(question, answer).make(); }

QPixmap AnswerPicture(int question, int answer, qreal pixelRatio)
{
    // The font size is fitted in logical pixels and does not depend on pixelRatio, so the layout
    // has the same proportions on every screen.
    return Render(*AnswerFormula(question, answer), AnswerPictureSize(question, answer), QuestionSize(question),
                  pixelRatio);
}
