#!/usr/bin/env python3
"""Draws the pictures of the application windows: the section and title icons of the dialogs in
each theme's colours (data/images/dialog/*.svg) and the device kinds of the selector strip
(data/images/control/kb-type.png, ms-type.png, no-type.png).

Run it again after changing a drawing: python3 scripts/make-dialog-icons.py
"""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data", "images")

accent={'light':'#2f6fed','dark':'#4f8cff','pink':'#e8588c'}
muted={'light':'#6b7280','dark':'#9aa1ab','pink':'#9b6b7e'}
icons={
'settings':'<circle cx="12" cy="12" r="3.2" fill="none" stroke="{c}" stroke-width="2"/><path d="M12 2.5v3M12 18.5v3M2.5 12h3M18.5 12h3M5.3 5.3l2.1 2.1M16.6 16.6l2.1 2.1M5.3 18.7l2.1-2.1M16.6 7.4l2.1-2.1" stroke="{c}" stroke-width="2" stroke-linecap="round"/>',
'theme':'<path d="M12 3a9 9 0 1 0 0 18c1.4 0 1.9-1 1.4-2.1-.6-1.3.2-2.4 1.6-2.4H17a4 4 0 0 0 4-4c0-5-4-9.5-9-9.5z" fill="none" stroke="{c}" stroke-width="2" stroke-linejoin="round"/><circle cx="7.5" cy="11" r="1.4" fill="{c}"/><circle cx="10.5" cy="7" r="1.4" fill="{c}"/><circle cx="15.5" cy="8" r="1.4" fill="{c}"/>',
'language':'<circle cx="12" cy="12" r="9" fill="none" stroke="{c}" stroke-width="2"/><ellipse cx="12" cy="12" rx="4" ry="9" fill="none" stroke="{c}" stroke-width="2"/><path d="M3.5 9h17M3.5 15h17" stroke="{c}" stroke-width="2"/>',
'startup':'<path d="M12 3v8" stroke="{c}" stroke-width="2.2" stroke-linecap="round"/><path d="M7.2 6.3a7.5 7.5 0 1 0 9.6 0" fill="none" stroke="{c}" stroke-width="2.2" stroke-linecap="round"/>',
'closeway':'<rect x="3" y="4" width="18" height="16" rx="2.5" fill="none" stroke="{c}" stroke-width="2"/><path d="M3 8.5h18" stroke="{c}" stroke-width="2"/><path d="M9.5 12l5 5M14.5 12l-5 5" stroke="{c}" stroke-width="2" stroke-linecap="round"/>',
'info':'<circle cx="12" cy="12" r="9" fill="none" stroke="{c}" stroke-width="2"/><path d="M12 11v6" stroke="{c}" stroke-width="2.2" stroke-linecap="round"/><circle cx="12" cy="7.5" r="1.4" fill="{c}"/>',
'upgrade':'<circle cx="12" cy="12" r="9" fill="none" stroke="{c}" stroke-width="2"/><path d="M12 17V8M8 11.5l4-4 4 4" fill="none" stroke="{c}" stroke-width="2.2" stroke-linecap="round" stroke-linejoin="round"/>',
}
for theme in accent:
    for name,body in icons.items():
        open(os.path.join(DATA, 'dialog', f'{name}_{theme}.svg'),'w').write('<?xml version="1.0" encoding="UTF-8"?>\n<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" width="24" height="24" viewBox="0 0 24 24">\n'+body.format(c=accent[theme])+'\n</svg>\n')
    open(os.path.join(DATA, 'dialog', f'close_{theme}.svg'),'w').write('<?xml version="1.0" encoding="UTF-8"?>\n<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" width="24" height="24" viewBox="0 0 24 24">\n<path d="M7 7l10 10M17 7L7 17" stroke="%s" stroke-width="2" stroke-linecap="round"/>\n</svg>\n'%muted[theme])
    open(os.path.join(DATA, 'dialog', 'close_hover.svg'),'w').write('<?xml version="1.0" encoding="UTF-8"?>\n<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" width="24" height="24" viewBox="0 0 24 24">\n<path d="M7 7l10 10M17 7L7 17" stroke="#ffffff" stroke-width="2" stroke-linecap="round"/>\n</svg>\n')
muted_arrow = {'light': '#6b7280', 'dark': '#9aa1ab', 'pink': '#9b6b7e'}
for t, c in muted_arrow.items():
    open(os.path.join(DATA, 'dialog', f'arrow_{t}.svg'), 'w').write('<?xml version="1.0" encoding="UTF-8"?>\n<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" width="12" height="12" viewBox="0 0 12 12">\n<path d="M2.5 4.5l3.5 3.5 3.5-3.5" fill="none" stroke="%s" stroke-width="1.6" stroke-linecap="round" stroke-linejoin="round"/>\n</svg>\n' % c)


# The device kinds: small grey pictures drawn by coverage, four samples a pixel each way.
def png(path, w, h, px):
    raw = b''.join(b'\x00' + bytes(px[y*w*4:(y+1)*w*4]) for y in range(h))
    def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    open(path, 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))
def render(path, shapes, size=60, color=(0x6b,0x72,0x80)):
    S=4; W=size*S
    cov=[0]*(W*W)
    def inside(x,y):
        for kind,a in shapes:
            if kind=='rrect':
                x0,y0,x1,y1,r,hole=a
                if x0<=x<=x1 and y0<=y<=y1:
                    cx=min(max(x,x0+r),x1-r); cy=min(max(y,y0+r),y1-r)
                    if (x-cx)**2+(y-cy)**2<=r*r:
                        return not hole
            if kind=='ell':
                cx,cy,rx,ry,hole=a
                if ((x-cx)/rx)**2+((y-cy)/ry)**2<=1: return not hole
        return False
    for j in range(W):
        for i in range(W):
            if inside((i+.5)/W,(j+.5)/W): cov[j*W+i]=1
    px=[]
    for y in range(size):
        for x in range(size):
            c=sum(cov[(y*S+b)*W+x*S+a] for a in range(S) for b in range(S))
            px+= [color[0],color[1],color[2],int(255*c/(S*S))]
    png(path,size,size,px)
# shapes are tested in order; first hit wins (holes first)
kb=[]
for r,(y0,y1) in enumerate([(0.36,0.44),(0.48,0.56)]):
    for k in range(6):
        x0=0.17+k*0.115
        kb.append(('rrect',(x0,y0,x0+0.075,y1,0.01,True)))
kb.append(('rrect',(0.3,0.6,0.7,0.67,0.01,True)))
kb.append(('rrect',(0.08,0.28,0.92,0.74,0.06,False)))
render(os.path.join(DATA, 'control', 'kb-type.png'),kb)
ms=[('rrect',(0.485,0.22,0.515,0.44,0.0,True)),('rrect',(0.3,0.44,0.7,0.47,0.0,True)),('ell',(0.5,0.5,0.22,0.32,False))]
render(os.path.join(DATA, 'control', 'ms-type.png'),ms)
no=[('ell',(0.5,0.5,0.2,0.2,True)),('ell',(0.5,0.5,0.3,0.3,False))]
render(os.path.join(DATA, 'control', 'no-type.png'),no)
