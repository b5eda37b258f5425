// Sizes for textures the 2D layer and its font make.
#pragma once

int PowerOfTwoAtLeast(int n); // the smallest power of two not below n (1 for n <= 1)
