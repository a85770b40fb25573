#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The figures band_design_test.cpp expects, worked out with mpmath: the
# elliptic prototype's zeros (order 5, 0.1 dB, 40 dB) from the degree
# equation and where each transform maps them, the constant-k prototype's
# level at its image cut-off, and the 40 m coupled resonator's figures.
from mpmath import mp, mpf, sqrt, ellipk, ellipfun, jtheta, qfrom, log10, matrix, mpc
mp.dps = 30
def ell_zeros(n, ap, As):
    eps = sqrt(10**(mpf(ap)/10)-1); epss = sqrt(10**(mpf(As)/10)-1)
    k1 = eps/epss
    q1 = qfrom(m=k1**2)
    q = q1**(mpf(1)/n)
    k = jtheta(2,0,q)**2/jtheta(3,0,q)**2
    K = ellipk(k**2)
    return [1/(k*ellipfun('sn', 2*i*K/n, m=k**2)) for i in range(1,(n-1)//2+1)]
z = ell_zeros(5, 0.1, 40)
print("lp zeros", z)
f1, f2 = mpf(10), mpf(12); B=f2-f1; f0=sqrt(f1*f2)
print("bp notches", [((sqrt(B**2*W**2+4*f0**2)-B*W)/2, (sqrt(B**2*W**2+4*f0**2)+B*W)/2) for W in z])
print("bs notches", [((-B+sqrt(B**2+4*W**2*f0**2))/(2*W), (B+sqrt(B**2+4*W**2*f0**2))/(2*W)) for W in z])
print("hp notches f=10", [10/W for W in z])
# constant-k prototype gain at w=1, 1 ohm ends, order 3 and 5
def gain(g, w):
    s = mpc(0,w); a,b,c,d = 1,0,0,1
    for i,x in enumerate(g):
        if i%2==0: # series L
            z=s*x; b+=a*z; d+=c*z
        else:
            y=s*x; a+=b*y; c+=d*y
    den=a+b+c+d
    return 10*log10(abs(2/den)**2)
for n in (3,5): print("ck", n, gain([1]+[2]*(n-2)+[1],1))
print("bw f1", sqrt(101)-1, sqrt(101)+1)
print("7MHz FBW", mpf('0.2')/sqrt(mpf('7.0')*mpf('7.2')), "k12", mpf('0.2')/sqrt(mpf('7.0')*mpf('7.2'))/sqrt(2), "Qe", sqrt(mpf('7.0')*mpf('7.2'))/mpf('0.2'))
print("L x=R", 50/(2*mp.pi*sqrt(mpf('7.0')*mpf('7.2'))))
