#include "tutorials/bust_tutorial.h"

void Bust_tutorial::StarTutorBUST() {
    step = -1;
    SwitchTutorial();
}

void Bust_tutorial::SwitchTutorial() {
    if (step >= 0 && step < static_cast<int>(tutorials.size()) && tutorials[step]) tutorials[step]->set_active(false);
    ++step;
    if (step >= 0 && step < static_cast<int>(tutorials.size()) && tutorials[step]) tutorials[step]->set_active(true);
}
