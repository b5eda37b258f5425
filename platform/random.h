// Random numbers from one seeded generator, so a run is repeatable.
#pragma once

void SeedRnd(int seed);
unsigned RandomSeed();               // the seed the numbers last started from
int Rand(int low, int high);         // whole number in [low, high], both ends included
double Rnd(double low, double high); // real number between the two bounds
