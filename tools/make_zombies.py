# Writes the zombie templates (Prefab/Zombie), their animator graphs (Anim/Zombie, Anim/Boss), the
# projectiles (Prefab/Bullet), the hit and death effects (Prefab/Particle) and their materials.
# Run from anywhere: python3 tools/make_zombies.py
import json, os
import pathlib
A=str(pathlib.Path(__file__).resolve().parent.parent / 'assets')
def mat(name, color):
    p=f'{A}/Materials/{name}.json'
    json.dump({"color": color}, open(p,'w'))
    open(p,'a').write('\n')
def mr(mesh, m): return {"type":"MeshRenderer","mesh":mesh,"material":"Materials/"+m}
def part(name,pos,scale,mesh,m,rot=None,children=None,active=None):
    n={"name":name,"position":pos,"scale":scale,"components":[mr(mesh,m)]}
    if rot: n["rotation"]=rot
    if children: n["children"]=children
    if active is not None: n["active"]=active
    return n
# A zombie's arrow and stone, in hand and in flight.
ARROW=[part("Shaft",[0,0,0],[0.03,0.4,0.03],"Cylinder","ZombieArrow"),part("Head",[0,0.42,0],[0.07,0.09,0.07],"Sphere","ZombieStoneGrey")]
STONE=[part("Rock",[0,0,0],[0.3,0.26,0.3],"Sphere","ZombieStoneGrey")]
def pivot(name,pos,children,rot=None):
    n={"name":name,"position":pos,"children":children}
    if rot: n["rotation"]=rot
    return n

# (id, skin, shirt, pants, scale, boss, extra)
types=[
 (1,"#7FA65A","#8A8F96","#4A4F5A",1.0,False,"walker"),
 (2,"#9DB8C8","#B8342E","#3C3C46",1.0,False,"redshirt"),
 (3,"#B7C25A","#3E6DB5","#2E4E86",1.08,False,"overalls"),
 (4,"#9A7FB8","#E8892B","#E8892B",1.12,False,"prisoner"),
 (5,"#4E7A3A","#6B4A2E","#3A2A1E",1.9,True,"brute"),
 (6,"#A0A4A8","#22252B","#22252B",1.15,False,"suit"),
 (7,"#5FB3A8","#F0F0EC","#5A6470",1.2,False,"labcoat"),
 (8,"#C0584A","#5C6E3A","#4A5A2E",1.25,False,"soldier"),
 (9,"#5A4A44","#2A2A30","#1E1E22",1.3,False,"armored"),
 (10,"#6A4A8A","#1E1426","#1E1426",2.3,True,"giant"),
]
for m,c in [("Blade","#D8DCE0"),("Wood","#8A5A32"),("StoneGrey","#8C8C88"),("Bone","#EDE6D2"),("Gold","#F2C230"),("Helmet","#4A5A36"),("Spikes","#B0B4BA"),("Speed","#FFFFFF"),("Arrow","#C8A060")]:
    mat("Zombie"+m,c)
def health_bar(y):
    return {"name":"Health Bar","position":[0,y,0],"scale":0.01,"components":[{"type":"Canvas","renderMode":1},{"type":"RectTransform","sizeDelta":[150,22]},{"type":"HealthBar","HpGradientTimes":[0,0.5,1],"HpGradientColors":[[0.9,0.28,0.23,1],[1,0.78,0.24,1],[0.18,0.7,0.3,1]]}],"children":[
      {"name":"Progress Bar HP","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]}],"children":[
        {"name":"imgBg","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},{"type":"UiImage","color":[0.12,0.14,0.19,0.9]}],"children":[
          {"name":"imgFill","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[-6,-6]},{"type":"UiImage","color":[0.18,0.7,0.3,1],"imageType":1,"fillMethod":0,"fillAmount":1}]}]}]},
      {"name":"Text (TMP)","position":[-110,0,0],"components":[{"type":"Text3D","text":"","fontSize":22,"color":[1,1,1,1]}]}]}
def fx(name,color,active=True):
    return {"name":name,"position":[0,0.1,0],"rotation":[-90,0,0],"components":[{"type":"ParticleSystem","playOnAwake":False,"looping":True,"duration":1,"rateOverTime":14,"startLifetime":0.5,"startSpeed":1.5,"startSize":0.15,"spreadAngle":30,"maxParticles":20,"startColor":color,"endColor":color[:7]+"00"}]}
for (i,skin,shirt,pants,sc,boss,kind) in types:
    mat(f"ZombieSkin_{i}",skin); mat(f"ZombieShirt_{i}",shirt); mat(f"ZombiePants_{i}",pants)
    S,T,P=f"ZombieSkin_{i}",f"ZombieShirt_{i}",f"ZombiePants_{i}"
    bulk = 1.25 if boss else 1.0
    armR=[part("Arm",[0,-0.35,0],[0.2*bulk,0.7,0.2*bulk],"Box",T), part("Hand",[0,-0.75,0],[0.17*bulk,0.17,0.17*bulk],"Box",S)]
    armL=[part("Arm",[0,-0.35,0],[0.2*bulk,0.7,0.2*bulk],"Box",T), part("Hand",[0,-0.75,0],[0.17*bulk,0.17,0.17*bulk],"Box",S)]
    view={}
    weaponsR=[]; weaponsL=[]
    if not boss:
        weaponsR+= [part("BladeGo",[0,-0.8,0.35],[0.08,0.06,0.8],"Box","ZombieBlade",active=False),
                    part("SpearGo",[0,-0.8,0.2],[0.06,0.06,1.8],"Cylinder","ZombieWood",rot=[90,0,0],active=False),
                    # The arrow and the stone in hand are the thrown ones at the zombie's scale: the shot
                    # copies their world scale and flies at the size they are held.
                    {"name":"ArrowGo","position":[0,-0.8,0.2],"rotation":[180,0,0],"children":ARROW,"active":False},
                    {"name":"StoneGo","position":[0,-0.85,0.05],"children":STONE,"active":False}]
        weaponsL+= [part("BowGo",[0,-0.8,0.1],[0.06,1.0,0.06],"Cylinder","ZombieWood",active=False)]
        view={"type":"NormalZombieView","WeightReduction":1.0 if sc<1.2 else 0.8,"BladeGo":"Zombie/Body/ArmR/BladeGo","SpearGo":"Zombie/Body/ArmR/SpearGo","BowGo":"Zombie/Body/ArmL/BowGo","ArrowGo":"Zombie/Body/ArmR/ArrowGo","StoneGo":"Zombie/Body/ArmR/StoneGo"}
    else:
        if i==5:
            weaponsR+=[part("Club",[0,-0.8,0.35],[0.16,0.16,0.9],"Cylinder","ZombieWood",rot=[90,0,0],active=False),
                       part("Axe",[0,-0.8,0.4],[0.08,0.4,0.5],"Box","ZombieBlade",active=False),
                       part("Rock",[0,-0.9,0.1],[0.4,0.35,0.4],"Sphere","ZombieStoneGrey",active=False)]
            melee=["Zombie/Body/ArmR/Club","Zombie/Body/ArmR/Axe"]; ranged=["Zombie/Body/ArmR/Rock"]
        else:
            weaponsR+=[part("Hammer",[0,-0.8,0.4],[0.3,0.3,0.5],"Box","ZombieStoneGrey",active=False),
                       part("Sword",[0,-0.8,0.55],[0.08,0.05,1.1],"Box","ZombieGold",active=False),
                       part("Bone",[0,-0.85,0.15],[0.12,0.12,0.6],"Capsule","ZombieBone",rot=[90,0,0],active=False),
                       part("Skull",[0,-0.9,0.1],[0.3,0.3,0.3],"Sphere","ZombieBone",active=False)]
            melee=["Zombie/Body/ArmR/Hammer","Zombie/Body/ArmR/Sword"]; ranged=["Zombie/Body/ArmR/Bone","Zombie/Body/ArmR/Skull"]
        view={"type":"BossZombieView","WeightReduction":0.4,"rangeWeaponList":ranged,"meleeWeaponList":melee}
    head_children=[part("EyeL",[-0.12,0.05,0.26],[0.08,0.06,0.02],"Box","ZombieGold" if boss else "ZombieBone"),
                   part("EyeR",[0.12,0.05,0.26],[0.08,0.06,0.02],"Box","ZombieGold" if boss else "ZombieBone")]
    extra=[]
    if kind=="soldier": extra.append(part("Helmet",[0,1.85,0],[0.6,0.18,0.6],"Sphere","ZombieHelmet"))
    if kind=="giant": extra.append(part("Crown",[0,1.92,0],[0.4,0.15,0.4],"Cylinder","ZombieGold"))
    if kind=="armored": extra+= [part("Spike",[x,1.35,-0.2],[0.08,0.3,0.08],"Cylinder","ZombieSpikes") for x in (-0.25,0,0.25)]
    if kind=="labcoat": extra.append(part("Coat",[0,0.95,0],[0.62,0.5,0.36],"Box",T))
    if kind=="brute": extra.append(part("Belly",[0,1.05,0.12],[0.6,0.45,0.35],"Sphere",S))
    body=[part("Torso",[0,1.25,0],[0.55*bulk,0.7,0.32*bulk],"Box",T),
          part("Head",[0,1.78,0.03],[0.42,0.4,0.42],"Box",S,children=None),
          pivot("ArmL",[-0.36*bulk,1.55,0],armL+weaponsL,rot=[-80,0,0]),
          pivot("ArmR",[0.36*bulk,1.55,0],armR+weaponsR,rot=[-80,0,0]),
          pivot("LegL",[-0.14,0.85,0],[part("Leg",[0,-0.42,0],[0.22,0.85,0.24],"Box",P)]),
          pivot("LegR",[0.14,0.85,0],[part("Leg",[0,-0.42,0],[0.22,0.85,0.24],"Box",P)])]+extra
    body[1]["children"]=head_children
    ctrl="Anim/Boss" if boss else "Anim/Zombie"
    root={"//":f"Zombie type {i}: {kind}{', a boss' if boss else ''}. About 2 units tall at scale 1, facing +z.",
      "name":f"Zombie_{i}","tag":"Zombie","layer":"Zombie","scale":round(sc*1.4,3),
      "components":[view,{"type":"BoxCollider","center":[0,1,0],"size":[0.9,2,0.9]}],
      "children":[
        {"name":"Shadow","position":[0,0.02,0],"scale":[0.12,1,0.12],"components":[mr("Plane","Shadow")]},
        {"name":"Zombie","children":[{"name":"Body","components":[{"type":"Animator","controller":ctrl},{"type":"AnimatorEventProxy"}],"children":body}]},
        health_bar(2.4 if not boss else 2.3),
        fx("Fx_Speed","#FFFFFFA0"), fx("Fx_Speed-50%","#50A0FFC0")]}
    with open(f'{A}/Prefab/Zombie/Zombie_{i}.json','w') as f:
        f.write(json.dumps(root)+'\n')

# animation graphs
def rot(path,keys): return {"path":path,"property":"rotation","keys":keys}
def pos(path,keys): return {"path":path,"property":"position","keys":keys}
def walk(name,length,swing,arms=-80):
    h=length/2
    return {"name":name,"length":length,"loop":True,"curves":[
        rot("LegL",[[0,swing,0,0],[h,-swing,0,0],[length,swing,0,0]]),
        rot("LegR",[[0,-swing,0,0],[h,swing,0,0],[length,-swing,0,0]]),
        rot("ArmL",[[0,arms+swing/3,0,0],[h,arms-swing/3,0,0],[length,arms+swing/3,0,0]]),
        rot("ArmR",[[0,arms-swing/3,0,0],[h,arms+swing/3,0,0],[length,arms-swing/3,0,0]]),
        pos("",[[0,0,0,0],[h/2,0,0.06,0],[h,0,0,0],[h*1.5,0,0.06,0],[length,0,0,0]])]}
def idle(name,length,sway):
    return {"name":name,"length":length,"loop":True,"curves":[
        rot("ArmL",[[0,-70,0,-sway],[length/2,-60,0,sway],[length,-70,0,-sway]]),
        rot("ArmR",[[0,-70,0,sway],[length/2,-60,0,-sway],[length,-70,0,sway]]),
        rot("LegL",[[0,0,0,0]]),rot("LegR",[[0,0,0,0]]),
        pos("",[[0,0,0,0],[length/2,0,-0.03,0],[length,0,0,0]])]}
def swing(name,length,hit,events,arm="ArmR",style="chop"):
    k=[[0,-80,0,0],[hit*0.6,-170,0,0],[hit,-30,0,0],[length,-80,0,0]] if style=="chop" else [[0,-80,0,0],[hit*0.6,-40,0,0],[hit,-100,0,0],[length,-80,0,0]]
    other="ArmL" if arm=="ArmR" else "ArmR"
    return {"name":name,"length":length,"loop":False,"curves":[rot(arm,k),rot(other,[[0,-80,0,0],[hit,-60,0,0],[length,-80,0,0]]),rot("LegL",[[0,0,0,0]]),rot("LegR",[[0,0,0,0]]),
        pos("",[[0,0,0,0],[hit,0,0,0.15],[length,0,0,0]])],"events":events}
def throw(name,length):
    return {"name":name,"length":length,"loop":False,"curves":[rot("ArmR",[[0,-80,0,0],[0.35*length,-200,0,0],[0.6*length,-60,0,0],[length,-80,0,0]]),rot("ArmL",[[0,-80,0,0]]),rot("LegL",[[0,0,0,0]]),rot("LegR",[[0,0,0,0]]),pos("",[[0,0,0,0]])],
        "events":[{"time":round(0.2*length,3),"value":0},{"time":round(0.6*length,3),"value":1},{"time":length,"value":-1}]}
def climb(length):
    return {"name":"ClimbOut","length":length,"loop":False,"curves":[pos("",[[0,0,-2.2,0],[length*0.8,0,-0.2,0],[length,0,0,0]]),
        rot("ArmL",[[0,-170,0,0],[length*0.7,-150,0,0],[length,-80,0,0]]),rot("ArmR",[[0,-170,0,0],[length*0.6,-120,0,0],[length,-80,0,0]]),rot("LegL",[[0,0,0,0]]),rot("LegR",[[0,0,0,0]])],
        "events":[{"time":length,"value":-1}]}
def knock_back():
    return {"name":"KnockBack","length":1.0,"loop":False,"curves":[pos("",[[0,0,0,0]]),rot("ArmL",[[0,-150,0,-30],[1,-80,0,0]]),rot("ArmR",[[0,-150,0,30],[1,-80,0,0]]),rot("LegL",[[0,30,0,0],[1,0,0,0]]),rot("LegR",[[0,-20,0,0],[1,0,0,0]])]}
def write(name,states,default):
    g={"parameters":[],"defaultState":default,"states":states,"transitions":[]}
    with open(f'{A}/Anim/{name}.json','w') as f: f.write(json.dumps(g,indent=1)+'\n')
states=[idle("Idle_1",1.6,6),idle("Idle_2",2.0,10),idle("Idle_3",1.3,4),climb(1.6)]
states+=[walk(f"Walk_{k}",l,s) for k,(l,s) in enumerate([(1.1,25),(1.3,20),(1.0,30),(1.2,22),(1.4,18)],1)]
states+=[walk(f"Run_{k}",l,s,arms=-95) for k,(l,s) in enumerate([(0.5,45),(0.55,40),(0.45,50)],1)]
melee_ev=lambda L,h:[{"time":h,"value":0},{"time":L,"value":-1}]
states+=[swing("Punch",1.0,0.5,melee_ev(1.0,0.5)),swing("BladeSlash",1.1,0.55,melee_ev(1.1,0.55)),swing("SpearThrust",1.2,0.6,melee_ev(1.2,0.6),style="thrust")]
sj=throw("ShootArrow",1.4); sj["curves"][1]=rot("ArmL",[[0,-90,0,0]]); sj["curves"][0]=rot("ArmR",[[0,-90,0,0],[0.4,-90,0,-40],[0.84,-90,0,-40],[1.0,-90,0,0],[1.4,-90,0,0]])
states+=[sj,throw("ThrowStone",1.3),knock_back()]
write("Zombie",states,"Idle_1")
bs=[idle("Boss_Idle",2.0,8),climb(2.0),walk("Sword And Shield Walk",1.6,18),throw("ThrowStone",1.6),knock_back()]
for k,(L,style) in enumerate([(1.4,"chop"),(1.2,"thrust"),(1.6,"chop")],1):
    bs.append(swing(f"Boss_Attack {k}",L,L*0.5,[{"time":L*0.5,"value":0},{"time":round(L*0.85,3),"value":1},{"time":L,"value":-1}],style=style))
write("Boss",bs,"Boss_Idle")

# projectiles
def save(folder,name,node):
    with open(f'{A}/Prefab/{folder}/{name}.json','w') as f: f.write(json.dumps(node)+'\n')
save("Bullet","arrow",{"//":"A zombie's arrow; flies along its local y, at the scale it was held.","name":"arrow","components":[{"type":"BulletProxy"}],"children":ARROW})
save("Bullet","Stone",{"//":"A zombie's thrown stone, at the scale it was held.","name":"Stone","components":[{"type":"BulletProxy"}],"children":STONE})
save("Bullet","missile",{"//":"The flying missile of the missile prop; its nose along +z.","name":"missile","components":[{"type":"BulletProxy"}],"children":[part("Body",[0,0,0],[0.3,0.45,0.3],"Cylinder","Missile",rot=[90,0,0]),part("Tip",[0,0,0.5],[0.28,0.28,0.28],"Sphere","MissileTip"),
   {"name":"Trail","position":[0,0,-0.5],"rotation":[0,180,0],"components":[{"type":"ParticleSystem","playOnAwake":True,"looping":True,"duration":1,"rateOverTime":40,"startLifetime":0.4,"startSpeed":2,"startSize":0.3,"spreadAngle":15,"maxParticles":30,"startColor":"#FFB040","endColor":"#60606000"}]}]})
sizes=[0.18,0.2,0.22,0.25,0.28,0.3,0.33,0.36,0.4]
# A bright streak behind each round, so a shot reads as a tracer from the battle camera.
mat("Tracer","#FFE27A")
# What a zombie's body turns for the moment of a hit.
mat("HitFlash","#FFFFFF")
cols=["#6A8A3A","#5A7A3A","#4A6A3A","#3A5A4A","#3A4A5A","#5A3A6A","#7A3A3A","#8A6A2A","#C09A20"]
for lv in range(1,10):
    s=sizes[lv-1]
    mat(f"Grenade_{lv}",cols[lv-1])
    save("Bullet",f"grenade_Lv{lv}",{"//":f"A grenade of gun level {lv}.","name":f"grenade_Lv{lv}","components":[{"type":"BulletProxy"}],"children":[
        part("Shell",[0,0,0],[s,s*1.2,s],"Sphere",f"Grenade_{lv}"),part("Cap",[0,s*0.65,0],[s*0.4,s*0.25,s*0.4],"Cylinder","ZombieStoneGrey"),
        part("Tracer",[0,0,-0.6],[0.12,0.12,1.2],"Box","Tracer")]})
def burst(name,count,color,end,speed,size,life,comment,wait=1.5):
    save("Particle",name,{"//":comment,"name":name,"components":[{"type":"ParticleSystem","playOnAwake":True,"duration":0.3,"burstCount":count,"rateOverTime":0,"startLifetime":life,"startSpeed":speed,"startSize":size,"spreadAngle":180,"gravityModifier":0.5,"maxParticles":count,"startColor":color,"endColor":end},{"type":"RecycleProxy","waitTime":wait}]})
burst("Hit",10,"#FFF2B0","#FF602000",5,0.22,0.25,"A beam's hit: a spark burst that reads at 540x960.",0.5)
burst("Hit 10",120,"#FFD250","#E63C1E00",9,0.7,0.9,"The missile's blast.",1.5)
# The counts stay as they were: every particle takes draws of the game's one generator.
burst("DiePs_1",40,"#8AC05A","#30501A00",5.5,0.4,0.7,"A zombie's death: green splash.")
burst("DiePs_2",50,"#C05A4A","#50201A00",6,0.35,0.6,"A zombie's death: red splash.")
burst("DiePs_3",30,"#D8D8C8","#50505000",4.5,0.55,0.9,"A zombie's death: dust cloud.")

