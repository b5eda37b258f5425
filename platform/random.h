// Random numbers from one seeded generator, so a run is repeatable.
#pragma once

void SeedRnd(int seed);
int Rand(int low, int high);            // whole number in [low, high], both ends included
double Rnd(double low = 1.0, double high = 0.0); // real number between the two bounds
