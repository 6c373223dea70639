/* cos(pi j / 32) for j = 0 .. 16, the stored constants of the straight-line
 * power-of-two transforms of up to 64 points, complex and real alike;
 * sin(pi j / 32) = zeb_cos_pi32[16 - j]. */
#ifndef ZEB_DFT_POW2_COS_PI32_H
#define ZEB_DFT_POW2_COS_PI32_H

static constexpr double zeb_cos_pi32[17] = {1.0,
                                            0.9951847266721969,
                                            0.9807852804032304,
                                            0.9569403357322088,
                                            0.9238795325112867,
                                            0.881921264348355,
                                            0.8314696123025452,
                                            0.773010453362737,
                                            0.7071067811865476,
                                            0.6343932841636455,
                                            0.5555702330196022,
                                            0.47139673682599764,
                                            0.3826834323650898,
                                            0.29028467725446233,
                                            0.19509032201612825,
                                            0.0980171403295606,
                                            0.0};

#endif
