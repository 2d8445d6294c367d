#!/bin/bash
B=$1; export IDLE_TID_FILE=/tmp/rv/tid3; rm -f $IDLE_TID_FILE
$B/bin/idle_process & IP=$!
while [ ! -s $IDLE_TID_FILE ]; do :; done; read T < $IDLE_TID_FILE
sleep 300 & V=$!
LD_LIBRARY_PATH=$B/lib /tmp/rv/nosys 434 38 regina /tmp/rv/k.rexx wren32 $T $V
LD_LIBRARY_PATH=$B/lib /tmp/rv/nosys 434 38 /opt/oorexx-5.3.0/bin/rexx /tmp/rv/k.rexx wren16 $T
sleep 0.2; kill -0 $IP && echo idle alive; kill $IP
